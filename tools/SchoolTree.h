#pragma once
// The demo school: a complete school tree (path file, common settings,
// roster, criteria table, sound table with its recordings and a stand-in
// menu program) for demonstrations, whole-program runs and tests.

#include <QDate>
#include <QMap>
#include <QString>

#include <vector>

struct DemoSchoolOptions {
    QDate today;         // grades are computed from this date
    // Days of past runs to record before today (0: an empty results file),
    // each run with its judged answers in the answers file.
    int historyDays = 0;
    // Level -> seconds in place of the demo's MinimumTime: a short line
    // makes the time limit (five times it) short enough to wait out.
    QMap<int, int> minimumTimes{};
};

// Writes a complete school tree into `root` (created if missing). Existing
// files of the tree are overwritten, other files are left alone; a history
// is appended to the results file. Returns an error text, empty on success;
// a minimum time for a level the table lacks, or below one second, is an
// error and nothing is written.
QString writeDemoSchool(const QString& root, const DemoSchoolOptions& options);

// Paths inside a tree written by writeDemoSchool, for tests and scripts.
QString programFolder(const QString& root); // root + "/ミナモドリル"
QString dataRoot(const QString& root);      // root + "/データ/"

// A fact that a child of the demo history finds hard, so that the
// teacher's picture of hard facts has something to show. A fact is the
// problem as shown: 8 + 7, not 7 + 8.
//
//   No. 15 佐々木　結 (小4), level 3: 8 + 7 often wrong; 9 + 6 slow
//   No. 21 清水　心春 (小2), level 2: 10 - 7 often wrong
//   every child of 小1 (No. 24 池田　颯, 25 橋本紬, 26 阿部　湊斗,
//   42 福田　一花), level 1: 2 + 7 slow (counted on from the 2)
//
// Often wrong is about half the time; slow is three to four times the
// child's usual time for a problem of that day. The same children answer
// every other fact, and everyone else every fact, at their usual pace and
// wrong only now and then.
struct DemoHardFact {
    int studentNo;
    int level;
    int a; // as shown: a, sign, b
    char sign;
    int b;
    bool slow;
    bool oftenWrong;
};
std::vector<DemoHardFact> demoHardFacts();
