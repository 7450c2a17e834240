#pragma once
// Joining an existing school: this computer's drill program is pointed at
// a shared data root that another computer set up.

#include "teacher_tool/school/FolderCheck.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// Runs `command` as the administrator through the desktop's rights prompt
// (pkexec) and waits with events running, `heldStill` disabled meanwhile.
// Empty when it worked, else why not.
QString runAsAdministrator(QWidget& heldStill, const QStringList& command);

// Writes this computer's path file naming `dataRoot`; where only the
// administrator may write it, asks for their rights the desktop's way
// (pkexec) for that one write, and failing that names the one command to
// run. `heldStill` takes no click or key while the rights are asked.
struct ComputerPointing {
    bool done = false; // the drill program now uses the data root
    QString text;      // how it went, for the teacher
};
ComputerPointing pointComputerAt(const TeacherContext& context, QWidget& heldStill, const QString& dataRoot);

// The folder check as the teacher's windows run it: on the data folder
// where the results file lives (the data root too when it is on another
// mount), or the nearest folder that exists, so that a data root still to
// be made is judged by its disk.
FolderCheck checkDataRootFolder(const TeacherContext& context, const QString& dataRoot);

class JoinSchool : public QDialog {
public:
    explicit JoinSchool(TeacherContext& context, QWidget* parent = nullptr);

    // Joins when the tree is complete, the school's password is given and
    // the folder may be shared; the report says why not. A folder that
    // cannot be confirmed is joined on a second press, once the teacher has
    // read the warning.
    void join();
    // The data root this computer now uses, once joined.
    QString joinedDataRoot() const { return joinedDataRoot_; }

private:
    void browse();
    bool schoolPasswordGiven(const QString& dataRoot);

    TeacherContext& context_;
    QLineEdit* dataRoot_;
    QPlainTextEdit* report_;
    QString warnedFolder_; // the folder whose check could not confirm it, already shown
    QString passwordGivenFor_;
    QString joinedDataRoot_;
};
