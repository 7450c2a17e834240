#pragma once
// What minamo-school opens without a command: this computer's school, and
// the ways to make one, join one, keep its roster and back it up.

#include "teacher_tool/TeacherContext.h"

#include <QMainWindow>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class SchoolWindow : public QMainWindow {
public:
    explicit SchoolWindow(TeacherContext& context, QWidget* parent = nullptr);

    // Asks for the school's data-change password when this computer has a
    // school; false (after telling so) when the teacher did not give it,
    // and the window must not open.
    bool admitTeacher();

    // Asks for a folder (backups, a folder to check); empty when none was chosen.
    std::function<QString(const QString& caption)> chooseFolder;

    void showSchool(); // again, after the school of this computer may have changed

private:
    void newSchool();
    void joinSchool();
    void openRoster();
    void backUp();
    void checkSchoolFolder();
    void openHardFacts();

    TeacherContext& context_;
    std::optional<QString> dataRoot_; // this computer's school; nothing when it has none
    QLabel* school_;
    QPushButton* rosterButton_;
    QPushButton* backupButton_;
    QPushButton* hardFactsButton_;
    QPushButton* newSchoolButton_;
    QPlainTextEdit* report_;
};
