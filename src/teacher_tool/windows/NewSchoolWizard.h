#pragma once
// Setting up a new school from nothing: the data root and its folder check,
// the school's name and code, the data-change password, the month the
// school year starts and the roster, then the files and this computer's
// path file. Every field and button has an object name; Enter goes on.

#include "teacher_tool/school/FolderCheck.h"
#include "teacher_tool/roster/RosterImport.h"
#include "teacher_tool/school/SchoolCreation.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QWizard>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

class NewSchoolWizard : public QWizard {
public:
    enum PageId { FolderPage, SchoolPage, PasswordPage, YearStartPage, RosterPage, SummaryPage };

    explicit NewSchoolWizard(TeacherContext& context, QWidget* parent = nullptr);

    QString dataRoot() const; // as the path file names it

private:
    void addFolderPage();
    void addSchoolPage();
    void addPasswordPage();
    void addYearStartPage();
    void addRosterPage();
    void addSummaryPage();

    SchoolSettings settings() const;
    bool folderMayBeUsed();
    void readRosterCsv();
    bool rosterMayBeTaken() const;
    QString summaryText() const;
    bool createSchool();
    bool replacementAccepted(const SchoolReplacement& replacement);

    TeacherContext& context_;
    QLineEdit* dataRoot_;
    QPlainTextEdit* folderReport_;
    std::optional<FolderCheck> folderCheck_;
    QString checkedFolder_;
    QLineEdit* schoolCode_;
    QLineEdit* schoolName_;
    QLabel* schoolProblems_;
    QLineEdit* password_;
    QLineEdit* passwordAgain_;
    QLabel* passwordProblems_;
    QSpinBox* yearStartMonth_;
    QLineEdit* rosterCsv_;
    QCheckBox* skipBadLines_;
    QPlainTextEdit* rosterReport_;
    std::optional<RosterImport> roster_; // the CSV read; nothing while none is named or it is unreadable
    QLabel* summary_;
};
