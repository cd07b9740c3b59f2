#!/usr/bin/env bash
# Runs clang-tidy (the tree's .clang-tidy) over the C++ files that changed, with the compile
# commands of a configured build folder; any finding fails.
#   tools/tidy.sh [BUILD_DIR]     BUILD_DIR: build-test unless given
# Changed: what is not committed (untracked files too) and what the commits since
# FARM_TIDY_BASE changed (a git revision; the last commit's parent unless set). Where git, the
# repository or the base is missing (a tarball, a shallow clone of one commit), every file is
# checked. A changed header is checked through the source of its name, else through a source
# that includes it; findings in headers are reported for the changed headers only. What the
# build folder does not compile (bench/, fuzz/) is not checked. FARM_TIDY=0 skips it all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[ "${FARM_TIDY:-1}" = 0 ] && { echo "tidy: skipped (FARM_TIDY=0)"; exit 0; }
tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
if [ -z "$tidy" ]; then
  echo "tidy.sh: clang-tidy-14 is missing; tools/install-deps.sh installs it" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json; configure $build with cmake first" >&2
  exit 2
fi
jobs=${FARM_JOBS:-$(nproc 2>/dev/null || echo 2)}
cxx='\.(cpp|h)$'
# tools/sanitizer's shim is GCC's alone and must use the sanitizer's reserved names.
ours='^(app|bench|engine|frontend|fuzz|interaction|platform|scenes|shell|tests)/'

base=${FARM_TIDY_BASE:-HEAD~1}
compared=0
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if git rev-parse --verify --quiet "$base^{commit}" >/dev/null; then
    compared=1
  elif [ -n "${FARM_TIDY_BASE:-}" ]; then
    echo "tidy.sh: FARM_TIDY_BASE=$base is no commit of this repository" >&2
    exit 2
  fi
fi
if [ "$compared" = 1 ]; then
  files=$({ git diff --name-only "$base" -- && git ls-files --others --exclude-standard; } | sort -u)
  scope="changed since $base"
else
  files=$(find . \( -name '.git' -o -name 'build*' -o -name 'node_modules' \) -prune -o -type f -print | sed 's|^\./||')
  scope="every file (no git base to compare with)"
fi
# tests/layering/ holds probes that must fail to build: the build checks them, not tidy.
mapfile -t files < <(grep -E "$cxx" <<<"$files" | grep -E "$ours" | grep -v '^tests/layering/' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ file $scope"
  exit 0
fi

# What clang-tidy is given: the sources this build compiles (bench/ and fuzz/ build elsewhere,
# with flags of their own), and for each header the source of its name, else the first source
# that includes it.
built=$(grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed "s|^\"file\": \"$PWD/||; s|\"$||" | sort -u)
isBuilt() { grep -qxF "$1" <<<"$built"; }
includer() {
  local name=${1##*/}
  name=${name//./[.]}
  grep -lE "#include \"([^\"]*/)?$name\"" $built 2>/dev/null | head -n 1 || true
}
units=()
headers=()
skipped=0
for f in "${files[@]}"; do
  unit=$f
  case "$f" in
    *.h) headers+=("$f"); isBuilt "${f%.h}.cpp" && unit=${f%.h}.cpp || unit=$(includer "$f") ;;
  esac
  if [ -n "$unit" ] && isBuilt "$unit"; then units+=("$unit"); else skipped=$((skipped + 1)); fi
done
if [ ${#units[@]} -eq 0 ]; then
  echo "tidy: ${#files[@]} C++ file(s) $scope, none built in $build: nothing to check"
  exit 0
fi
mapfile -t units < <(printf '%s\n' "${units[@]}" | sort -u)
filter='^$'
if [ ${#headers[@]} -gt 0 ]; then
  filter="$PWD/($(printf '%s\n' "${headers[@]}" | sed 's/[.]/[.]/g' | paste -sd '|'))\$"
fi
echo "tidy: ${#files[@]} C++ file(s) $scope"
[ "$skipped" = 0 ] || echo "tidy: $skipped of them not built in $build, or headers no source there includes: not checked"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${units[@]}" | xargs -0 -P "$jobs" -n 4 "$tidy" -p "$build" --quiet --header-filter="$filter" \
  >"$log" 2>&1 || status=$?
grep -E '(warning|error): ' "$log" || true
if [ "$status" != 0 ]; then
  grep -qE '(warning|error): ' "$log" || cat "$log" >&2
  echo "tidy: findings above (each check's reason: .clang-tidy)" >&2
  exit 1
fi
