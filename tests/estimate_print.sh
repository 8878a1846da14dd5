#!/usr/bin/env bash
# A printed estimate checked from the page the printer made: prints through the system's default
# printer (the CUPS PDF printer scripts/printer.sh sets up), renders the PDF with pdftoppm and checks
# what the page shows. Run by ctest inside scripts/test.sh (display, Wine prefix and printer ready).
set -euo pipefail
exe="$1"
out="${NORVANE_PDF_DIR:-$HOME/PDF}"
mkdir -p "$out"
stamp=$(mktemp)
trap 'rm -f "$stamp"' EXIT
NORVANE_ESTIMATE_PRINT=1 wine "$exe" --gtest_brief=1 --gtest_filter='EstimatePrint.*'
pdf=""
for i in $(seq 1 120); do
  pdf=$(find "$out" -maxdepth 1 -name 'estimate*.pdf' -newer "$stamp" | head -n 1)
  [ -n "$pdf" ] && [ -s "$pdf" ] && break
  sleep 0.5
done
if [ -z "$pdf" ]; then echo "estimate_print: no PDF came from the printer in $out" >&2; exit 1; fi
sleep 1
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
text=$(pdftotext -layout "$pdf" -)
fail=0
check() { if ! grep -q -- "$1" <<<"$text"; then echo "estimate_print: the print lacks \"$1\"" >&2; fail=1; fi; }
# 39 priced rows run over two pages at least, and the page numbering knows how many.
[ "${pages:-0}" -ge 2 ] || { echo "estimate_print: $pages pages, expected two or more" >&2; fail=1; }
check "ESTIMATE"
check "4711"
check "Harbour Signs"
check "Page *1 of *$pages"
check "Page *$pages of *$pages"
check "Row 40, Installation"
check '\$390.00'
if grep -q "Row 6," <<<"$text"; then echo "estimate_print: an unpriced row was printed" >&2; fail=1; fi
# The first page as pixels: ink in the title box at the top left and in the rows, none past the
# printable area's right edge.
png=$(mktemp -d)
pdftoppm -r 30 -f 1 -l 1 -png "$pdf" "$png/page"
page=$(ls "$png"/page*.png | head -n 1)
ink() { convert "$page" -crop "$1" +repage -colorspace Gray -format '%[fx:1-mean]' info:; }
w=$(identify -format '%w' "$page")
h=$(identify -format '%h' "$page")
title=$(ink "$((w / 3))x$((h / 30))+$((w / 10))+$((h / 100))")
rows=$(ink "$((w * 2 / 3))x$((h / 8))+0+$((h / 2))")
margin=$(ink "1x$h+$((w - 1))+0")
rm -rf "$png"
awk -v t="$title" -v r="$rows" -v m="$margin" 'BEGIN { exit !(t > 0.01 && r > 0.01 && m < 0.001) }' ||
  { echo "estimate_print: the page's ink is not where it belongs (title $title, rows $rows, margin $margin)" >&2; fail=1; }
[ -n "${NORVANE_KEEP_PDF:-}" ] || rm -f "$pdf"
[ $fail = 0 ] && echo "1 passed, 0 failed"
exit $fail
