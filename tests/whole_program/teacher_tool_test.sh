#!/usr/bin/env bash
# A school made from nothing with the built teacher's tool, in a real X
# server, then used by the built drill program:
#   the tool stands as installed, beside a folder ミナモドリル that holds the
#   drill program; opened without arguments and without a school, it opens
#   on "新しい塾を作る" (Space); the wizard is filled with real keys: the data
#   folder (checked), the school's code and name, the password twice, April,
#   and a 40-line CSV roster with 3 bad lines, which the roster page reports
#   and which hold it until "問題のある行を飛ばして取り込む" is ticked; "作成".
#   Then the roster file has the 37 good children, and the drill program,
#   started on the tree the tool pointed it at, lists them: Down 37 times
#   from the header reaches the oldest child, who signs in, starts level 1
#   and lets it time out. Level 1's MinimumTime is lowered to 3 in the
#   written criteria table beforehand (a sed of that one line), so that the
#   run times out after 15 seconds. The results file then holds one record,
#   for that child.
# Screenshots of every wizard page go to the output folder given as the
# third argument (failure.png shows the screen at a failed step).
set -euo pipefail
tool=$1 program=$2 out=$3
mkdir -p "$out"
rm -f "$out"/*.png
source "$(dirname "$0")/x_session.sh"

# ------------------------------------------------------- the installed layout
installed="$work/installed"
mkdir -p "$installed/ミナモドリル"
cp "$tool" "$installed/minamo-school"
cp "$program" "$installed/ミナモドリル/"
data="$work/data"
results="$data/ミナモドリル/成績累積データ.dat"

# ---------------------------------------------------------------- the roster
# 40 lines: children 1..36 born 2014..2019, child 37 the only one born in
# 2012 (the oldest: the last row of the name list), and 3 bad lines: a
# number that is no number, no name, a birth year that is no year.
csv="$work/roster.csv"
{
  echo '番号,名前,生まれ年'
  for i in $(seq 1 36); do printf '%d,生徒%02d,%d\n' "$i" "$i" $(( 2014 + i % 6 )); done
  echo '三十八,生徒38,2015'
  echo '37,生徒37,2012'
  echo '39,,2016'
  echo '40,生徒40,20x6'
} >"$csv"
oldest=37

# ------------------------------------------------------------------ the tool
"$installed/minamo-school" >"$work/tool.log" 2>&1 &
tool_pid=$!; pids+=($tool_pid)
main=$(wait_for_window '^ミナモドリルの塾$') || fail "tool: its window did not appear"
sleep 0.5
shot wizard-0-tool-without-school
xdotool windowfocus --sync "$main" key space

# Waits for the wizard's page whose title is $1, then shoots it as $2.
page() {
  wizard=$(wait_for_window "^新しい塾を作る - $1\$") || fail "wizard: no page \"$1\""
  xdotool windowfocus --sync "$wizard"
  sleep 0.3
  shot "$2"
}
keys() { xdotool key --delay 60 "$@"; }
typed() { xdotool type --delay 30 "$1"; }

page 'データのフォルダ' wizard-1-data-folder
typed "$data"
shot wizard-1-data-folder-typed
keys Return
# A folder that cannot be confirmed lets the teacher on after reading the warning.
if ! wait_for_window '^新しい塾を作る - 塾$' >/dev/null 2>&1; then
  shot wizard-1-data-folder-checked
  keys Return
fi
page '塾' wizard-2-school
typed 12345; keys Tab; typed 'みなも塾'
shot wizard-2-school-typed
keys Return
page 'データ変更パスワード' wizard-3-password
typed himitsu; keys Tab; typed himitsu
keys Return
page '学年の始まる月' wizard-4-year-start
keys Return
page '名簿' wizard-5-roster
typed "$csv"
sleep 0.5
shot wizard-5-roster-report
keys Return
sleep 1
[ -n "$(visible '^新しい塾を作る - 名簿$')" ] || fail "wizard: the bad lines of the roster did not hold it"
keys Tab Tab space
shot wizard-5-roster-skipping-bad-lines
keys Return
page '作成' wizard-6-summary
keys Return
done_box=$(wait_for_window '^新しい塾を作る$') || fail "wizard: no message after 作成"
sleep 0.3
shot wizard-7-created
xdotool windowfocus --sync "$done_box" key Return
wait_until_gone '^新しい塾を作る' 50 || fail "wizard: still open after the message"
sleep 0.5
shot wizard-8-tool-with-school
kill "$tool_pid"

# ------------------------------------------------------------ what it wrote
[ "$(LC_ALL=C sed -n '1{s/\r$//;p;}' "$installed/パスデータ.txt")" = "\"$data/\"" ] ||
  [ "$(LC_ALL=C sed -n '1{s/\r$//;p;}' "$installed/パスデータ.txt")" = "$data/" ] ||
  fail "the path file does not name $data/: $(head -n 1 "$installed/パスデータ.txt")"
roster_lines=$(wc -l <"$data/新名簿.txt")
[ "$roster_lines" -eq 37 ] || fail "the roster has $roster_lines lines, expected the 37 good ones"
[ ! -e "$results" ] || fail "a new school has a results file"
criteria="$data/ミナモドリル/タイム回数データ.txt"
LC_ALL=C sed -i '2s/^\([^,]*\),[^,]*,/\1,3,/' "$criteria"
[ "$(sed -n 2p "$criteria" | cut -d, -f2)" = 3 ] || fail "level 1's MinimumTime could not be lowered"

# ------------------------------------------------------- the drill program
"$installed/ミナモドリル/ミナモドリル" >"$work/program.log" 2>&1 &
app=$!; pids+=($app)
names=$(wait_for_window '^elvanto$') || fail "name list: it did not appear"
wait_until 200 cover_gone || fail "name list: still covered after 20 s"
shot drill-1-name-list
xdotool windowfocus --sync "$names" key --delay 40 $(printf 'Down %.0s' $(seq 37))
shot drill-2-name-list-last-row
xdotool key 1
menu=$(wait_for_replacement '^elvanto$' "$names" 200) || fail "name list: Down x 37 and \"1\" did not sign in"
wait_until 200 cover_gone || fail "student menu: still covered after 20 s"
shot drill-3-menu
xdotool windowfocus --sync "$menu" key 1
wait_for_window '^楠野塾$' >/dev/null || fail "student menu: \"1\" did not start a run of level 1"
shot drill-4-run
for _ in $(seq 300); do [ -n "$(visible '^終了$')" ] && break; sleep 0.1; done
[ -n "$(visible '^終了$')" ] || fail "drill: no completion screen within 30 s"
shot drill-5-completion

# ---------------------------------------------------------- the record
[ -f "$results" ] || fail "no results file after the run"
size=$(stat -c %s "$results")
[ "$size" -eq 44 ] || fail "results file of $size bytes: expected one 44-byte record"
read -r student level <<<"$(od -A n -t d2 -j 16 -N 4 "$results")"
seconds=$(od -A n -t d4 -j 20 -N 4 "$results" | tr -d ' ')
school_code=$(od -A n -c -j 24 -N 5 "$results" | tr -d ' ')
echo "record: student $student level $level seconds $seconds school code $school_code"
[ "$student" = "$oldest" ] || fail "record: student $student, expected $oldest (the 37th and last row)"
[ "$level" = 1 ] || fail "record: level $level, expected 1"
[ "$seconds" = 99999 ] || fail "record: $seconds seconds, expected 99999 for a time-out"
[ "$school_code" = 12345 ] || fail "record: school code $school_code, expected 12345"
echo "PASS"
