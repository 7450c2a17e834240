#!/usr/bin/env bash
# The hard facts of a grade of three, printed by the teacher's tool's
# printing code (the program given as the first argument): on a cups-pdf
# queue that a CUPS server of the test's own has as its default, one print
# document of three A4 pages, each with the red of a hard fact; and as a PDF
# file, the same three pages, each naming its child and 8 + 7 among the
# hardest facts (the queue's PDFs keep no text to read back).
set -euo pipefail
test_program=$1
source "$(dirname "$0")/../support/print_test.sh"
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT

three_a4_pages() { # $1: a PDF
  local pages
  pages=$(pdfinfo "$1" | awk '/^Pages:/ { print $2 }')
  [ "$pages" = 3 ] || fail "$1 has $pages pages, not 3"
  pdfinfo "$1" | grep -q '^Page size:.*(A4)' || fail "$1 is not A4: $(pdfinfo "$1" | grep 'Page size')"
}

start_private_cups
add_pdf_queue minamo-hard-facts
"$test_program" --gtest_filter='HardFactsPrintQueue.*'
pdf=$(wait_for_job_pdfs)
[ "$(wc -l <<<"$pdf")" -eq 1 ] || fail "one print document expected, the queue wrote: $pdf"
three_a4_pages "$pdf"
pdftoppm -r 30 "$pdf" "$work/page" # binary PPM: a short header, then RGB bytes
python3 - "$work"/page*.ppm <<'PY' || fail "a printed page shows no hard fact in red"
import sys
for page in sys.argv[1:]:
    data = open(page, 'rb').read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    red = sum(1 for x in range(0, len(pixels), 3)
              if abs(pixels[x] - 236) < 20 and abs(pixels[x + 1] - 96) < 25 and abs(pixels[x + 2] - 84) < 25)
    assert red > 5, f"{page}: no red cell"
PY
stop_private_cups

HARD_FACTS_PDF="$work/grade.pdf" "$test_program" --gtest_filter='HardFactsPdf.*'
three_a4_pages "$work/grade.pdf"
page=0
for child in '清水 心春' '山崎 陸' '佐藤 花'; do
  page=$((page + 1))
  text=$(pdftotext -f "$page" -l "$page" "$work/grade.pdf" -)
  grep -q "$child" <<<"$text" || fail "page $page does not name $child: $text"
  grep -q '8 + 7: 苦手, 4回中2回まちがい' <<<"$text" || fail "page $page does not list 8 + 7 as hard: $text"
done
echo PASS
