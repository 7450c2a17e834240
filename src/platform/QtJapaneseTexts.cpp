#include "platform/QtJapaneseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

QTranslator* installQtJapaneseTexts(const QString& folder)
{
    // One named file, not a search by the system's locale: the programs
    // speak Japanese whatever the computer is set to, and start-up is timed.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(u"qtbase_ja"_s, folder)) {
        qWarning("Qt's Japanese texts (qtbase_ja.qm) are not in %s: Qt's own buttons stay in English",
                 qPrintable(folder));
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

QTranslator* installQtJapaneseTexts()
{
    return installQtJapaneseTexts(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
