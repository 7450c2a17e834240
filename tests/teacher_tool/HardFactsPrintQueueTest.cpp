// The hard facts of a grade printed through the real printing adapter: run
// by hard_facts_print_queue_test.sh against a CUPS server of its own whose
// default is a cups-pdf queue, and into a PDF file of its own.
#include "platform/QtPrinting.h"
#include "teacher_tool/windows/HardFactsPicture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// Three children of a grade, each with 8 + 7 wrong in two answers of four.
PrintDocument gradeOfThree()
{
    std::vector<HardFactsPage> pages;
    for (const QString& name : {u"清水 心春"_s, u"山崎 陸"_s, u"佐藤 花"_s}) {
        HardFactsTally tally(QDate(2026, 11, 1), QDate(2026, 11, 30));
        for (int day = 1; day <= 4; ++day)
            for (const auto& [a, b] : {std::pair{8, 7}, {9, 6}, {5, 7}})
                tally.add(3, QDate(2026, 11, day * 7), {a, b, '+', !(a == 8 && day <= 2), false, false, 15, 2500});
        pages.push_back({u"苦手な問題  %1 (小2)"_s.arg(name), u"この子"_s, {}, tally.report()});
    }
    return hardFactsDocument(u"苦手な問題  小2"_s, std::move(pages), u"IPAGothic"_s);
}

TEST(HardFactsPrintQueue, AGradeIsOnePagePerChildOnTheDefaultPrinter)
{
    QtPrinting printing;
    ASSERT_FALSE(printing.defaultPrinterName().isEmpty());
    EXPECT_EQ(printing.printOnDefaultPrinter(gradeOfThree()), QString());
}

// Where no printer is set up: the file named by HARD_FACTS_PDF.
TEST(HardFactsPdf, AGradeIsOnePagePerChildInAPdfFile)
{
    EXPECT_EQ(QtPrinting().writePdf(gradeOfThree(), qEnvironmentVariable("HARD_FACTS_PDF")), QString());
}
} // namespace
