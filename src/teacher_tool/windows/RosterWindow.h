#pragma once
// The teacher's roster window: the school's roster as a table to edit,
// sort and filter, students added, hidden or deleted, a spreadsheet's CSV
// taken in after a report of its lines, the roster exported and saved for
// the drill programs.
//
// Student numbers are the key of every recorded run, so the window counts
// the runs (only when it needs them: opening stays fast) before a number
// changes or a student goes.
//
// The window saves only over the roster it loaded: while the roster cannot
// be read it changes nothing, and a roster that another teacher saved
// meanwhile is not replaced without asking.

#include "teacher_tool/roster/RosterFile.h"
#include "teacher_tool/roster/StudentRuns.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QDate>
#include <QString>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RosterFilterModel;
class RosterModel;
struct RosterImport;

class RosterWindow final : public QWidget {
    Q_OBJECT
public:
    // `dataRoot` ends in "/". The roster is read here; the results file
    // only when a number changes or a student is deleted.
    RosterWindow(TeacherContext& context, const QString& dataRoot, QWidget* parent = nullptr);
    ~RosterWindow() override;

    // What 取り込み and 書き出し do once the file is chosen.
    void importFrom(const QString& csvPath);
    bool exportTo(const QString& csvPath);
    // 保存: tells the teacher the outcome; true when the roster was written.
    bool save();
    // 読み直す: the roster from the file again, after asking when edits would be lost.
    void reload();
    bool hasUnsavedChanges() const { return isWindowModified(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildFilterBar();
    QWidget* buildButtons();
    // `doneText`: the status once the roster is read without a remark.
    void loadRoster(const QString& doneText = {});
    void allowChanges(bool allowed);
    bool saveOver(const RosterFileBytes& expected);
    // The save found `onDisk` instead of the roster this window loaded.
    bool answerChangedRoster(const RosterFileBytes& onDisk);
    void addStudent();
    void hideSelected();
    void deleteSelected();
    void chooseImport();
    void chooseExport();
    void showImportReport(const RosterImport& import);
    void changeNumberAfterAsking(int row, int from, int to);
    void showRefusal(const QString& reason);
    // The runs of every number, or nothing after telling the teacher why
    // the results file could not be read.
    std::optional<RunCounts> recordedRuns(const QString& forWhat);
    std::optional<int> selectedRow();
    void showStatus(const QString& text);

    TeacherContext& context_;
    const QString dataRoot_;
    const QDate today_;
    const int schoolYearStartMonth_;
    RosterModel* model_;
    RosterFilterModel* filter_;
    QTableView* table_ = nullptr;
    QComboBox* gradeFilter_ = nullptr;
    QLineEdit* nameFind_ = nullptr;
    QLabel* status_ = nullptr;
    QList<QPushButton*> changeButtons_; // those that change the roster
    // The roster file as loaded; nothing while it could not be read.
    std::optional<RosterFileBytes> loadedFile_;
};
