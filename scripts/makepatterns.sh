#!/usr/bin/env bash
# Writes patterns/library/pattern.pat, the pattern library that ships beside the program, from
# scripts/makepatterns.cpp (built natively). Run it by hand after changing the patterns or
# the library's record layout, and commit the file it writes.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
out="$top/build-native"
mkdir -p "$out"
command -v g++ >/dev/null || apt-get install -y g++
g++ -std=c++20 -O1 -I"$top" "$top/scripts/makepatterns.cpp" \
  "$top"/engine/common/{drawdb,outline,scriptfmt,binio,geometry,libfiles,filllists}.cpp \
  "$top"/engine/edit2/{patternrec,entcopy}.cpp "$top/patterns/patternfile.cpp" -o "$out/makepatterns"
"$out/makepatterns" "$top/patterns/library/pattern.pat"
echo "wrote patterns/library/pattern.pat"
