#pragma once
// The state every screen of the program shares: one instance per process,
// reached through the context that each screen is given.

#include "school_files/Limits.h"
#include "results/ResultsState.h"
#include "sound/SoundCues.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// What the student menu's lists show.
enum class ListingKind { None, Rankings, TodaysRuns, PeriodRuns }; // a period's or a student's runs

// The results and the sound cues keep their parts of the state in their
// own layers, which know nothing of the rest.
struct SharedState : ResultsState, SoundState {
    // Current student.
    int CurrentStudentNo = 0;
    QString CurrentStudentName;
    QString CurrentStudentGrade;
    int LoginTime = 0; // seconds since midnight

    // Current run.
    int CurrentLevel = 0;
    float RunStartTime = 0; // seconds since midnight
    int RecordedTime = 0;
    bool TimeOutFlag = false; // the run just recorded ended by time-out
    int TodayTotalRuns = 0;
    bool NewBestFlag = false;
    bool NewLevelRecordFlag = false;
    bool AlreadyPassed = false;
    bool FinalLevelCleared = false;
    bool RetryRequested = false;

    // Program profile and level catalogue.
    QString ProgramTitle;
    bool PrintButtonEnabled = false;
    bool AllLevelsOpen = false;
    int LevelCount = 0;
    int FinalLevelNo = 0;
    std::array<QString, kLevelSlots> LevelNames{};
    std::array<bool, kLevelSlots> LevelTimed{};
    std::array<std::optional<bool>, kLevelSlots> PracticeButtonShown{};

    // Start-up.
    QColor SeasonColour;
    bool DevelopmentLayout = false;
    bool AnswersFailureTold = false; // a run's answers could not be written, and the user was told

    // Folders, each ending in "/" but the name.
    QString ProgramFolder;
    QString DataRoot;
    QString ProgramFolderName;
    QString ProgramDataFolder;

    // Common settings.
    int SchoolYearStartMonth = 0;
    QString SchoolName;
    QString SchoolCode; // five characters or empty
    QString CommonSetting3;
    QString CommonSetting4;
    QString TeacherPassword;

    // Roster.
    int SchoolYear = 0;
    std::vector<int> RosterNumbers; // RosterCount = size(), listed entries in file order
    std::array<QString, kStudentSlots> StudentNames{};
    std::array<int, kStudentSlots> StudentBirthYears{};
    std::array<QString, kStudentSlots> StudentGrades{};
    QString SelectedClass;

    // Student menu.
    int ScrollStart = 0;  // the first level column shown; kept while the program runs
    ListingKind ListKind = ListingKind::None;
    int PeriodChoice = 0; // 1..5: this week .. all runs
    int PeriodDays = 0;
};
