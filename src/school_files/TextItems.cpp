/*
 * Checks text against what the school's files can carry: a round trip through code page 932 shows
 * any character it cannot hold, and the first control character becomes a message naming the label
 * and the character's code point.
 */
#include "school_files/TextItems.h"

#include "platform/TextFile.h"

#include <algorithm>

using namespace Qt::StringLiterals;

bool fitsCp932(const QString& text) { return decodeCp932(encodeCp932(text)) == text; }

std::optional<QChar> firstControlCharacter(const QString& text)
{
    const auto found = std::find_if(text.begin(), text.end(),
                                    [](QChar c) { return c.category() == QChar::Other_Control; });
    return found == text.end() ? std::nullopt : std::optional<QChar>(*found);
}

// 10 gives "U+000A"; a code longer than four hex digits keeps every digit.
QString characterCode(char32_t c) { return u"U+"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0'); }

std::optional<QString> controlCharacterProblem(const QString& text, const QString& label)
{
    const std::optional<QChar> control = firstControlCharacter(text);
    if (!control)
        return std::nullopt;
    return u"%1に改行やタブなどの制御文字 (%2) は使えません。"_s.arg(label, characterCode(control->unicode()));
}
