#pragma once
// The window's folder check: the check on this computer, and the check
// between two computers, in which this computer either holds the lock for a
// while or tries the lock that another computer holds.

#include "teacher_tool/school/FolderLockCheck.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QDialog>
#include <QTimer>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class FolderCheckDialog : public QDialog {
public:
    // `dataRoot`: the school's data root, or a folder meant to become one.
    FolderCheckDialog(TeacherContext& context, QString dataRoot, QWidget* parent = nullptr);

    // A lock still held is let go when the dialog closes.
    void done(int result) override;

private:
    void checkHere();
    void holdOrRelease();
    void probe();
    void countDown();
    void release();
    void showHolding(bool holding);

    TeacherContext& context_;
    const QString dataRoot_;
    const QString lockFolder_; // where the probe file of the check between two computers lies
    QPushButton* checkButton_;
    QPushButton* holdButton_;
    QSpinBox* holdSeconds_;
    QLabel* remaining_;
    QPushButton* probeButton_;
    QPlainTextEdit* report_;
    QTimer countdown_;
    std::unique_ptr<HeldLock> held_;
    int secondsLeft_ = 0;
};
