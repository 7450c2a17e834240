#pragma once
// The teacher's tool without a window, for whoever sets up many computers
// by script: the same work as the window, said in words on the terminal.
// Its commands and their words: commandUsage().

#include "platform/FileSystem.h"
#include "platform/Waiting.h"
#include "teacher_tool/school/FolderCheck.h"

#include <QDateTime>
#include <QStringList>
#include <QTextStream>

#include <chrono>
#include <functional>
#include <thread>

struct CommandEnvironment {
    FileSystem& files;         // every file a command reads or writes
    WaitServices waits;        // how a file another computer holds is waited for
    QDateTime now;             // dates the roster's copies and the backups; gives the school year and the
                               // grade by which an export takes a class
    LockProbe lockProbe;       // the second process of the folder check
    QString defaultProgramFolder; // the installed drill program's folder; empty when there is none
    // Run as the administrator: then `join` only writes this computer's path
    // file, having checked nothing in the shared folder as root.
    bool administrator = false;
    // How check-folder --hold waits while the other computer probes.
    std::function<void(int seconds)> waitSeconds = [](int seconds) {
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
    };
};

// Runs the command of `arguments` (without the program's name); returns the
// exit status: 0 done, 1 refused or failed (check-folder and its --probe:
// 1 unsafe, 2 cannot confirm), 2 a command line that cannot be understood.
int runCommand(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
               QTextStream& err);

// The commands and the words each accepts, as --help prints them.
QString commandUsage();
