#!/usr/bin/env bash
# Formats the game's C++ with the tree's .clang-format.
#   tools/format.sh            rewrites every file that is not formatted
#   tools/format.sh --check    changes nothing; names each file that is not formatted, exits 1 if any
# Build folders, node_modules and .git are passed over; the tree holds no third-party C++.
# clang-format-14 is the version the style was chosen with: another may lay code out otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
case "${1:-}" in
  "") ;;
  --check) check=1 ;;
  *) echo "format.sh: unknown option $1 (only --check)" >&2; exit 2 ;;
esac
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "format.sh: clang-format-14 is missing; tools/install-deps.sh installs it" >&2
  exit 2
fi
mapfile -d '' files < <(find . \( -name '.git' -o -name 'build*' -o -name 'out' -o -name 'node_modules' \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0 | sort -z)
if [ "$check" = 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 32 "$format" -i --style=file
  exit 0
fi
# One fault a file is enough to name it; the line and column say where.
out=$(printf '%s\0' "${files[@]}" | xargs -0 "$format" --style=file --dry-run --Werror --ferror-limit=1 2>&1) && exit 0
faults=$(grep -E ': error: code should be clang-formatted' <<<"$out" |
  sed -E 's/^\.\///; s/: error: .*/: not formatted (tools\/format.sh formats it)/' || true)
if [ -z "$faults" ]; then
  echo "$out" >&2
  echo "format.sh: clang-format failed" >&2
  exit 2
fi
echo "$faults"
exit 1
