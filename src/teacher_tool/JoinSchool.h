#pragma once
// Joining an existing school: this computer's drill program is pointed at
// a shared data root that another computer set up.

#include "teacher_tool/FolderCheck.h"
#include "teacher_tool/TeacherContext.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

// Writes this computer's path file naming `dataRoot`; where only the
// administrator may write it, asks for their rights the desktop's way
// (pkexec), and failing that names the one command to run.
struct ComputerPointing {
    bool done = false; // the drill program now uses the data root
    QString text;      // how it went, for the teacher
};
ComputerPointing pointComputerAt(const TeacherContext& context, const QString& dataRoot);

// The folder check as the teacher's windows run it: on the data folder
// where the results file lives (the data root too when it is on another
// mount), or the nearest folder that exists, so that a data root still to
// be made is judged by its disk.
FolderCheck checkDataRootFolder(const TeacherContext& context, const QString& dataRoot);

class JoinSchool : public QDialog {
public:
    explicit JoinSchool(TeacherContext& context, QWidget* parent = nullptr);

    // Joins when the tree is complete and the folder may be shared; the
    // report says why not. A folder that cannot be confirmed is joined on
    // a second press, once the teacher has read the warning.
    void join();

private:
    void browse();

    TeacherContext& context_;
    QLineEdit* dataRoot_;
    QPlainTextEdit* report_;
    QString warnedFolder_; // the folder whose check could not confirm it, already shown
};
