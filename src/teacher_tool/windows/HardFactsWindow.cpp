/*
 * Window for choosing a scope, a level and a period, then showing or printing the hard-facts
 * picture. Every show and every print re-reads the school history through readSchool, so the view
 * follows the files as they are at that moment; a read error goes to the status line and leaves
 * the view unchanged. HardFactsView draws the page at the width it is given, with its height set
 * by the A4 ratio inside a scroll area. Printing a grade gives one page per child; any other scope
 * prints the page shown.
 */
#include "teacher_tool/windows/HardFactsWindow.h"

#include "drill/Levels.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <map>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"苦手な問題"_s;
// These indices match the order of scopeChoice's items added in the constructor.
enum ScopeIndex { OneChild, OneGrade, WholeSchool };

} // namespace

HardFactsView::HardFactsView(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"hardFactsView"_s);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Height-for-width lets the scroll area's layout give the view an A4 height for whatever width
    // it has.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumWidth(480);
}

void HardFactsView::setPage(HardFactsPage page)
{
    page_ = std::move(page);
    // updateGeometry makes the layout ask for the size again; update repaints.
    updateGeometry();
    update();
}

// For example, 600 pixels wide gives 848 pixels high (848.5 truncated).
int HardFactsView::heightForWidth(int width) const { return static_cast<int>(width * kA4HeightToWidth); }

void HardFactsView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The page's height comes from the width alone, not from the widget's actual height.
    paintHardFactsPage(painter, QRectF(0, 0, width(), width() * kA4HeightToWidth), page_);
}

HardFactsWindow::HardFactsWindow(TeacherContext& context, QString dataRoot, QWidget* parent)
    : QWidget(parent), context_(context), dataRoot_(std::move(dataRoot))
{
    setObjectName(u"hardFactsWindow"_s);
    setWindowTitle(kTitle);
    scopeChoice = new QComboBox;
    scopeChoice->setObjectName(u"scopeChoice"_s);
    scopeChoice->addItems({u"1人"_s, u"学年"_s, u"塾全体"_s});
    studentChoice = new QComboBox;
    studentChoice->setObjectName(u"studentChoice"_s);
    gradeChoice = new QComboBox;
    gradeChoice->setObjectName(u"gradeChoice"_s);
    levelChoice = new QComboBox;
    levelChoice->setObjectName(u"levelChoice"_s);
    // The "all levels" item carries no data, and chosenLevel reads that invalid value as "every
    // level".
    levelChoice->addItem(u"すべてのレベル"_s);
    for (int level = 1; level <= kLevelCount; ++level)
        levelChoice->addItem(u"レベル%1"_s.arg(level), level);
    const QDate today = context_.clock.today();
    fromDate = new QDateEdit(defaultPeriodStart(today));
    fromDate->setObjectName(u"fromDate"_s);
    toDate = new QDateEdit(today);
    toDate->setObjectName(u"toDate"_s);
    for (QDateEdit* date : {fromDate, toDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(u"yyyy-MM-dd"_s);
    }
    auto* showButton = new QPushButton(u"表示"_s);
    showButton->setObjectName(u"showButton"_s);
    auto* printButton = new QPushButton(u"印刷"_s);
    printButton->setObjectName(u"printButton"_s);
    status = new QLabel;
    status->setObjectName(u"status"_s);
    status->setWordWrap(true);
    view = new HardFactsView;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(view);

    auto* choices = new QGridLayout;
    choices->addWidget(scopeChoice, 0, 0);
    choices->addWidget(studentChoice, 0, 1);
    choices->addWidget(gradeChoice, 0, 2);
    choices->addWidget(levelChoice, 0, 3);
    choices->addWidget(new QLabel(u"期間"_s), 1, 0, Qt::AlignRight);
    choices->addWidget(fromDate, 1, 1);
    choices->addWidget(toDate, 1, 2);
    choices->addWidget(showButton, 0, 4);
    choices->addWidget(printButton, 1, 4);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(status);
    layout->addWidget(scroll, 1);
    resize(820, 900);

    const auto showChoices = [this] {
        studentChoice->setEnabled(scopeChoice->currentIndex() == OneChild);
        gradeChoice->setEnabled(scopeChoice->currentIndex() == OneGrade);
    };
    connect(scopeChoice, &QComboBox::currentIndexChanged, this, showChoices);
    connect(showButton, &QPushButton::clicked, this, &HardFactsWindow::showReport);
    connect(printButton, &QPushButton::clicked, this, &HardFactsWindow::print);
    // Called once so that the enabled state matches the first index (OneChild) before any change
    // signal arrives.
    showChoices();
    // When reading fails, the choices stay empty and the status shows the error.
    if (const std::optional<SchoolHistory> history = readSchool()) {
        fillChoices(*history);
        showReportOf(*history);
    }
}

std::optional<SchoolHistory> HardFactsWindow::readSchool()
{
    SchoolHistory history;
    if (const QString error = readSchoolHistory(context_.files, dataRoot_, history); !error.isEmpty()) {
        status->setText(error);
        return std::nullopt;
    }
    return history;
}

void HardFactsWindow::fillChoices(const SchoolHistory& history)
{
    const QDate today = context_.clock.today();
    // The std::map sorts the grades and keeps each one once, however many children share it.
    std::map<int, QString> grades; // by grade number, youngest first
    for (const RosterEntry& entry : history.roster) {
        if (!isListed(entry))
            continue; // no longer at the school
        studentChoice->addItem(u"%1 %2"_s.arg(entry.StudentNo).arg(entry.Name.trimmed()), entry.StudentNo);
        // The grade comes from the school year that contains today, whose start month is set by
        // yearStartMonth, together with the birth year.
        const int grade = GradeNumber(SchoolYearOn(today, history.yearStartMonth), entry.BirthYear);
        grades.emplace(grade, ShortGradeLabel(grade));
    }
    // Only labels are added, and chosenScope passes currentText, so a grade is named by its label.
    for (const auto& [number, label] : grades)
        gradeChoice->addItem(label);
}

ReportScope HardFactsWindow::chosenScope() const
{
    ReportScope scope;
    scope.kind = scopeChoice->currentIndex() == OneChild   ? ReportScope::Kind::Student
                 : scopeChoice->currentIndex() == OneGrade ? ReportScope::Kind::Grade
                                                           : ReportScope::Kind::School;
    // Every field is filled whatever the kind; with no students listed, the invalid data gives 0.
    scope.studentNo = studentChoice->currentData().toInt();
    scope.grade = gradeChoice->currentText();
    scope.today = context_.clock.today();
    // The dates are swapped when "from" is later than "to", so the period is never reversed.
    scope.from = std::min(fromDate->date(), toDate->date());
    scope.to = std::max(fromDate->date(), toDate->date());
    return scope;
}

std::optional<int> HardFactsWindow::chosenLevel() const
{
    const QVariant level = levelChoice->currentData();
    return level.isValid() ? std::optional<int>(level.toInt()) : std::nullopt;
}

void HardFactsWindow::showReport()
{
    if (const std::optional<SchoolHistory> history = readSchool())
        showReportOf(*history);
}

void HardFactsWindow::showReportOf(const SchoolHistory& history)
{
    const ReportScope scope = chosenScope();
    const ScopedReport scoped = hardFactsOf(context_.files, history, scope, chosenLevel());
    // The page is built from the history just read; an empty scoped.error clears the status line.
    view->setPage({reportTitle(history, scope), usualTimesOf(scope), history.levelNames, scoped.report});
    status->setText(scoped.error);
}

HardFactsWindow::Printout HardFactsWindow::printout()
{
    const std::optional<SchoolHistory> history = readSchool();
    if (!history)
        return {};
    const ReportScope scope = chosenScope();
    Printout printout{reportTitle(*history, scope), {}};
    // For one child or the whole school, the view is refreshed from the current choices and that
    // page is printed.
    if (scope.kind != ReportScope::Kind::Grade) {
        showReportOf(*history);
        printout.pages.push_back(view->page());
        return printout;
    }
    std::vector<ChildReport> children;
    if (const QString error = hardFactsPerChild(context_.files, *history, scope, children, chosenLevel());
        !error.isEmpty()) {
        status->setText(error);
        return {};
    }
    // With no children the printout has no pages, so print stops after this message.
    if (children.empty())
        status->setText(u"この学年の子がいません。"_s);
    for (ChildReport& child : children) {
        ReportScope one = scope;
        one.kind = ReportScope::Kind::Student;
        one.studentNo = child.studentNo;
        // Each child's page is titled as if that child had been chosen on their own.
        printout.pages.push_back(
            {reportTitle(*history, one), usualTimesOf(one), history->levelNames, std::move(child.report)});
    }
    return printout;
}

void HardFactsWindow::print()
{
    Printout printout = this->printout();
    if (printout.pages.empty())
        return;
    const PrintDocument document = hardFactsDocument(printout.title, std::move(printout.pages), font().family());
    // The default printer is used when one is named; otherwise a PDF is written.
    if (!context_.printing.defaultPrinterName().isEmpty()) {
        const QString error = context_.printing.printOnDefaultPrinter(document);
        status->setText(error.isEmpty() ? u"%1 に %2 ページを送りました。"_s.arg(context_.printing.defaultPrinterName())
                                              .arg(document.pageCount)
                                        : u"印刷できませんでした: %1"_s.arg(error));
        return;
    }
    // The PDF is named by the current time to the second, so two prints within the same second get
    // the same path.
    const QString path = programDataFolderOf(dataRoot_) + u"苦手な問題印刷/"_s +
                         context_.clock.now().toString(u"yyyyMMdd_HHmmss"_s) + u".pdf"_s;
    const QString error = context_.printing.writePdf(document, path);
    status->setText(error.isEmpty() ? u"プリンターがないため、PDFファイルにしました (%1 ページ):\n%2"_s
                                          .arg(document.pageCount)
                                          .arg(path)
                                    : u"PDFファイルにできませんでした: %1"_s.arg(error));
}
