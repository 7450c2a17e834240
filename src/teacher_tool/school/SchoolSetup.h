#pragma once
// A school's data tree as the teacher's tool sets it up: a new school's
// files, the check that an existing tree is complete, and the path file
// that points one computer's drill program at it.

#include "school_files/SchoolPaths.h"
#include "teacher_tool/school/SchoolFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

// A data root as the path file names it: absolute, ending in "/".
QString dataRootItem(const QString& folder);

// Why a folder cannot be a data root as the path file names it (a control
// character, a double quote); empty when it can.
QString dataRootProblem(const QString& folder);

// The files a new school writes that exist already in `dataRoot` (the
// settings, the criteria table, the sound table and every recording), as
// paths; the teacher is asked before they are overwritten.
QStringList existingSchoolFiles(const QString& dataRoot);

// Writes a new school into `dataRoot` (made when missing): the common
// settings, the criteria table, the sound folder, and an empty roster when
// there is none. A results file is never written or touched. Refuses
// settings that the drill program would misread. Empty on success.
QString writeNewSchool(FileSystem& files, const QString& dataRoot, const SchoolSettings& settings);

// The month the school year starts, from the school's common settings as
// the drill program reads it; nothing when they cannot be read.
std::optional<int> schoolYearStartMonthOf(const FileSystem& files, const QString& dataRoot);

// What is missing or unreadable in an existing school tree, one sentence
// each for a teacher; empty when a drill program can start on it.
QStringList schoolTreeProblems(const FileSystem& files, const QString& dataRoot);

// The path file of the drill program in `programFolder`, as the teacher is
// shown it.
QString cleanPathFileFor(const QString& programFolder);

// The data root this computer's drill program in `programFolder` uses (item
// 1 of its path file); nothing when there is no readable path file naming one.
std::optional<QString> dataRootOfComputer(const FileSystem& files, const QString& programFolder);

// What the teacher's tool shows and asks of a school (items 2 and 6 of the
// common settings); nothing when they cannot be read.
struct SchoolIdentity {
    QString name;
    QString code;
    QString password; // the data-change password
};
std::optional<SchoolIdentity> schoolIdentityOf(const FileSystem& files, const QString& dataRoot);

// The nearest folder of `path` that exists: the folder check of a data
// root still to be made looks at the disk it will be made on.
QString nearestExistingFolder(const QString& path);

// Writes the path file through any link to where it lives (an installed
// program's path file is a link into /etc).
struct PathFileWrite {
    QString error; // empty on success
    bool needsAdministrator = false; // the file may only be written by the administrator
};
PathFileWrite writePathFile(FileSystem& files, const QString& programFolder, const QString& dataRoot);

// What the administrator's join checks before it writes the path file, the
// only thing it does: the data root is an absolute path to an existing
// folder that the path file can name. Empty when it is.
QString administratorPathFileProblem(const QString& dataRoot);

// The argument in single quotes for a POSIX shell, an inner quote written
// as '\'': pasted into a shell it is that argument, whatever it holds.
QString shellQuoted(const QString& argument);

// How the administrator's step ended, as the teacher is told: empty when it
// worked, else why not (a prompt dismissed, a failed start, a crash).
struct AdministratorStepEnd {
    bool started = true;
    bool crashed = false;
    int exitCode = 0;
    QString output;    // what it printed
    QString errorText; // why it could not start
};
QString administratorStepFailure(const AdministratorStepEnd& end);

// The command that the administrator runs when writePathFile needs them,
// every argument quoted for the shell.
QString administratorJoinCommand(const QString& dataRoot, const QString& programFolder);

// Whether `path` leads, through any link, to a file the school depends on:
// the common settings, the roster and its dated copies, the criteria
// table, the results and answers files, or anything in the sound folder.
// An export must never replace one; a file still to be made counts too.
bool isSchoolFile(const QString& dataRoot, const QString& path);
