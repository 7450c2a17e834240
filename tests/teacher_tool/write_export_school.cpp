// Writes the small school of ExportSchool.h into the data root given, for
// the exports read back by a spreadsheet's reader (export_csv_test.py).
#include "teacher_tool/ExportSchool.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (application.arguments().size() != 2) {
        std::fprintf(stderr, "usage: write_export_school DATA_ROOT\n");
        return 2;
    }
    const QString error = export_school::write(application.arguments().at(1));
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}
