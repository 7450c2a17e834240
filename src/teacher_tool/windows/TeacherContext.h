#pragma once
// What every window of the teacher's tool works with: the clock, the
// message boxes, the files, the folder check's second process, this
// computer's drill program and its printer, and what a wait for another
// computer's lock holds still. Tests pass fakes.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/PosixFileSystem.h"
#include "platform/ProgramHold.h"
#include "platform/Printing.h"
#include "platform/QtPlatform.h"
#include "platform/QtPrinting.h"
#include "platform/SystemServices.h"
#include "platform/Waiting.h"
#include "teacher_tool/school/FolderCheck.h"

#include <QString>

#include <utility>

struct TeacherContext {
    Clock& clock;
    Dialogs& dialogs;
    FileSystem& files;
    LockProbe lockProbe;   // the folder check's second process
    QString programFolder; // this computer's drill program folder; empty when it has none
    Printing& printing;
    // A wait for another computer's lock lets window events run and holds
    // the windows still meanwhile.
    ProgramControl& program;
    ProgramHold& hold;

    WaitServices waits() const { return {hold, clock, program}; }
};

// The tool's real context: the system clock, Qt's message boxes, the disk.
class RealTeacherContext {
public:
    RealTeacherContext(LockProbe lockProbe, QString programFolder)
        : context_{clock_, dialogs_, files_, std::move(lockProbe), std::move(programFolder), printing_, program_, hold_}
    {
    }
    TeacherContext& context() { return context_; }

private:
    SystemClock clock_;
    QtDialogs dialogs_;
    PosixFileSystem files_;
    QtPrinting printing_;
    QtProgramControl program_;
    ProgramHold hold_;
    TeacherContext context_;
};
