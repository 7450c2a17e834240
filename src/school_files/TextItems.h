#pragma once
// What the school's text files may hold: code page 932, CR LF after every
// line, items separated by commas, text items in double quotes.

#include <QChar>
#include <QString>

#include <optional>

// Whether code page 932 holds the text as it is: a character outside it
// would reach the drill program as something else.
bool fitsCp932(const QString& text);

// A line break, TAB, NUL or another control character would end or split a
// line of the school's files, or reach the drill program as something else.
std::optional<QChar> firstControlCharacter(const QString& text);
// "U+000A", as a teacher can look it up.
QString characterCode(char32_t c);
// Why `label` (塾の名前, パスワード, ...) cannot hold the text's control
// character; none when it has none.
std::optional<QString> controlCharacterProblem(const QString& text, const QString& label);

// A "," or '"' would split an item, or end a quoted one early.
inline bool splitsItems(const QString& text) { return text.contains(u',') || text.contains(u'"'); }
