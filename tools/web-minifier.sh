#!/usr/bin/env bash
# Prints the path of the Closure compiler that minifies the web build's JavaScript (emcc
# --closure 1), installing the version pinned in web/minifier first if it is not there yet (npm,
# from its registry). Its native build, which npm brings for x86-64 Linux.
set -euo pipefail
here=$(cd "$(dirname "$0")/../web/minifier" && pwd)
if [ ! -d "$here/node_modules/google-closure-compiler" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >&2)
fi
native="$here/node_modules/google-closure-compiler-linux/compiler"
if [ -x "$native" ] && "$native" --version >/dev/null 2>&1; then
  echo "$native"
  exit 0
fi
echo "web-minifier: the Closure compiler's native build does not run here ($native)" >&2
exit 1
