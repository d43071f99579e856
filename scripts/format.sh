#!/usr/bin/env bash
# Formats our C++ sources (.cpp, .h) with the checked-in .clang-format and
# nothing else: CMake, Python, shell and shader files are not C++, and
# clang-format rewrites their comments.
#   bash scripts/format.sh            the C++ files changed against main
#   bash scripts/format.sh --all      every tracked C++ file
#   bash scripts/format.sh FILE...    those of FILE... that are C++
#   bash scripts/format.sh --check    fails, naming them, if any tracked C++
#                                     file differs from the format (CI)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
  set -- --all
fi
if [ "${1:-}" = "--all" ]; then
  files=$(git ls-files '*.cpp' '*.h')
elif [ $# -gt 0 ]; then
  files=$(printf '%s\n' "$@")
else
  files=$(git diff --name-only --diff-filter=d main -- '*.cpp' '*.h'; git ls-files -o --exclude-standard '*.cpp' '*.h')
fi
files=$(printf '%s\n' $files | grep -E '\.(cpp|h)$' | sort -u || true)
[ -z "$files" ] && exit 0
if [ $check -eq 1 ]; then
  printf '%s\n' $files | xargs clang-format --dry-run -Werror
else
  printf '%s\n' $files | xargs clang-format -i
fi
