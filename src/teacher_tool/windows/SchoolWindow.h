#pragma once
// What minamo-school opens without a command: this computer's school, and
// the ways to make one, join one, keep its roster and back it up.

#include "teacher_tool/windows/TeacherContext.h"

#include <QMainWindow>
#include <QSet>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class SchoolWindow : public QMainWindow {
public:
    explicit SchoolWindow(TeacherContext& context, QWidget* parent = nullptr);

    // Asks for the school's data-change password when this computer has a
    // school whose settings can be read and whose password was not given
    // yet; false (after telling so) when the teacher did not give it: at
    // the start the window must then not open, later the school's data
    // stays shut.
    bool admitTeacher();

    // Asks for a folder (backups, a folder to check); empty when none was chosen.
    std::function<QString(const QString& caption)> chooseFolder;

    void showSchool(); // again, after the school of this computer may have changed

private:
    void showChangedSchool();
    void newSchool();
    void joinSchool();
    void openRoster();
    void backUp();
    void checkSchoolFolder();
    void openHardFacts();

    TeacherContext& context_;
    std::optional<QString> dataRoot_; // this computer's school; nothing when it has none
    QSet<QString> admittedRoots_;     // the schools whose password the teacher gave here
    QLabel* school_;
    QPushButton* rosterButton_;
    QPushButton* backupButton_;
    QPushButton* hardFactsButton_;
    QPushButton* newSchoolButton_;
    QPlainTextEdit* report_;
};
