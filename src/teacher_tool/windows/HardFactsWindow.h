#pragma once
// "苦手な問題": the picture of hard facts for one child, a grade or the
// whole school over a period, printed one page per child for a grade.

#include "teacher_tool/windows/HardFactsPicture.h"
#include "teacher_tool/windows/TeacherContext.h"

#include <QWidget>

#include <optional>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QScrollArea;

// The page drawn to the widget's width.
class HardFactsView : public QWidget {
public:
    explicit HardFactsView(QWidget* parent = nullptr);
    void setPage(HardFactsPage page);
    const HardFactsPage& page() const { return page_; }
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HardFactsPage page_;
};

class HardFactsWindow : public QWidget {
public:
    HardFactsWindow(TeacherContext& context, QString dataRoot, QWidget* parent = nullptr);

    // Reads the school afresh and shows the picture of the choices (the
    // window opens showing it).
    void showReport();
    // Prints the picture: one page per child for a grade. Tells the teacher
    // where it went.
    void print();
    // What print() sends, read afresh: the picture of the choices, or for a
    // grade one page per child; only the chosen level. No pages, with the
    // reason in the status line, when there is nothing to print.
    struct Printout {
        QString title;
        std::vector<HardFactsPage> pages;
    };
    Printout printout();

    QComboBox* scopeChoice;   // 1人 / 学年 / 塾全体
    QComboBox* studentChoice; // the roster
    QComboBox* gradeChoice;
    QComboBox* levelChoice;   // すべて, then each level offered
    QDateEdit* fromDate;
    QDateEdit* toDate;
    HardFactsView* view;
    QLabel* status;

private:
    std::optional<SchoolHistory> readSchool();
    ReportScope chosenScope() const;
    std::optional<int> chosenLevel() const;
    void fillChoices(const SchoolHistory& history);
    void showReportOf(const SchoolHistory& history);

    TeacherContext& context_;
    QString dataRoot_;
};
