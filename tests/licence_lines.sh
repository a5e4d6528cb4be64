#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file the repository tracks names its licence in an SPDX line
# among its first three lines, and LICENSE holds the licence it names.
# usage: licence_lines.sh SOURCE_DIR
set -euo pipefail
cd "${1:?usage: licence_lines.sh SOURCE_DIR}"
[ -e .git ] || { echo "SKIP: not a git checkout"; exit 0; }  # a worktree's .git is a file
grep -q "GNU GENERAL PUBLIC LICENSE" LICENSE && grep -q "Version 3, 29 June 2007" LICENSE ||
  { echo "FAIL: LICENSE is not the GNU General Public License, version 3"; exit 1; }
missing=$(git ls-files -- '*.cpp' '*.h' '*.sh' '*.cmake' '*CMakeLists.txt' '*.in' '*.html' scripts .ci/run |
  while read -r file; do
    head -n 3 "$file" | grep -q "SPDX-License-Identifier: GPL-3.0-or-later" || echo "$file"
  done)
[ -z "$missing" ] || { echo "FAIL: no SPDX line in:"; echo "$missing"; exit 1; }
echo "PASS"
