#pragma once
// Qt's own texts (the standard buttons, the wizard's Back, Next and Finish,
// the file dialogs) in Japanese, from the catalogue of Qt's translation
// package (qt6-translations-l10n).

#include <QString>

class QTranslator;

// Loads Qt's Japanese catalogue from `folder` and installs it on the
// application, which must exist and owns it; deleting it takes the
// English texts back. Null when the folder holds no catalogue (a machine
// without the package): Qt's English texts stay, which is said on the
// error output only.
QTranslator* installQtJapaneseTexts(const QString& folder);

// The same from Qt's own translations folder.
QTranslator* installQtJapaneseTexts();
