#!/bin/sh
# Every C++ file of the checkout as the committed .clang-format lays it out. Exit 77 (skipped)
# without clang-format 14, whose layout the files follow: other releases lay some lines out
# otherwise.
set -eu
cd "$1"
command -v clang-format >/dev/null || { echo "clang-format not found"; exit 77; }
clang-format --version | grep -q 'version 14\.' || { echo "not clang-format 14: $(clang-format --version)"; exit 77; }
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror --style=file
