#!/usr/bin/env python3
"""The built minamo-school's exports read back as a spreadsheet reads CSV.

Usage: export_csv_test.py WRITE_EXPORT_SCHOOL MINAMO_SCHOOL WORK_FOLDER

Writes the small school of ExportSchool.h, runs export-results and
export-answers on it, and reads both files with Python's csv module: a
byte order mark first, the names with a comma and with double quotes
whole, a row per run and per kept answer.
"""
import csv
import io
import shutil
import subprocess
import sys
from pathlib import Path

BOM = b"\xef\xbb\xbf"


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))}: status {done.returncode}\n{done.stdout}{done.stderr}")
    return done.stdout


def read_back(path):
    data = path.read_bytes()
    if not data.startswith(BOM):
        sys.exit(f"{path}: no byte order mark")
    with path.open(encoding="utf-8-sig", newline="") as file:
        return list(csv.DictReader(file))


def expect(what, got, wanted):
    if got != wanted:
        sys.exit(f"{what}: {got!r}, expected {wanted!r}")


def main():
    writer, tool, work = sys.argv[1], sys.argv[2], Path(sys.argv[3])
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    school = work / "データ"
    run(writer, school)

    results_csv = work / "成績.csv"
    said = run(tool, "export-results", school, results_csv)
    expect("what export-results says", said.strip(), f"5 回分の成績を {results_csv} に書き出しました。")
    runs = read_back(results_csv)
    expect("students of the runs", [row["番号"] for row in runs], ["1", "1", "2", "3", "4"])
    expect("a name with a comma", runs[0]["名前"], "山田, 花子")
    expect("a name with double quotes", runs[2]["名前"], '宮本"みや"ゆう')
    expect("a time-out", (runs[2]["秒"], runs[2]["時間切れ"], runs[2]["点"]), ("", "時間切れ", "0"))
    expect("another school's run", (runs[3]["名前"], runs[3]["他塾"]), ("", "他塾"))

    answers_csv = work / "答え.csv"
    said = run(tool, "export-answers", school, answers_csv, "--from", "2026-12-01", "--to", "2026-12-10")
    expect("what export-answers says", said.strip(), f"4 問分の答えを {answers_csv} に書き出しました。")
    answers = read_back(answers_csv)
    expect("problems and answers", [(row["問題"], row["答え"], row["正誤"]) for row in answers],
           [("8+7", "15", "正"), ("10-3", "-4", "誤"), ("6+2", "4.5", "誤"), ("10-6", "", "誤")])
    print("export CSV read back by Python's csv module: OK")


if __name__ == "__main__":
    main()
