#include "teacher_tool/roster/RosterFields.h"

#include "school_files/TextItems.h"

#include <QHash>

#include <array>

using namespace Qt::StringLiterals;

namespace {
// Characters that code page 932 lacks, with the form that schools usually
// write instead.
const QHash<char32_t, QString>& usualSubstitutes()
{
    static const QHash<char32_t, QString> substitutes = {
        {U'𠮷', u"吉"_s}, {U'𡈽', u"土"_s}, {U'𠮟', u"叱"_s}, {U'剝', u"剥"_s}, {U'頰', u"頬"_s},
        {U'鷗', u"鴎"_s}, {U'塡', u"填"_s}, {U'〜', u"～"_s}, {U'−', u"－"_s}, {U'—', u"―"_s},
    };
    return substitutes;
}

// Why the first character of `text` that code page 932 cannot hold cannot
// be written, none when every character fits.
std::optional<QString> codePageProblem(const QString& text, const QString& label)
{
    if (fitsCp932(text))
        return std::nullopt;
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (fitsCp932(character))
            continue;
        QString reason = u"%1の文字「%2」(%3) は名簿に書けません"_s.arg(label, character, characterCode(c));
        if (const auto substitute = usualSubstitutes().find(c); substitute != usualSubstitutes().end())
            reason += u"。「%1」に置き換えてください"_s.arg(*substitute);
        return reason;
    }
    return std::nullopt;
}

// The rules of every text field: it must not end the roster's quoted field
// or line early, nor hold a character that shows as nothing (a NUL, a tab,
// the U+001A that a wrongly decoded byte becomes), nor be cut by the drill
// program, nor change in code page 932.
QStringList textFieldProblems(const QString& text, const QString& label, const QString& separators)
{
    QStringList problems;
    for (const QChar separator : separators)
        if (text.contains(separator))
            problems << u"%1に「%2」は使えません"_s.arg(label, separator);
    if (text.contains(u'\r') || text.contains(u'\n'))
        problems << u"%1に改行は使えません"_s.arg(label);
    // A line break has its reason above.
    if (const auto control = firstControlCharacter(QString(text).remove(u'\r').remove(u'\n')))
        problems << u"%1に制御文字 (%2) は使えません"_s.arg(label, characterCode(control->unicode()));
    if (text.size() > kRosterTextLength)
        problems << u"%1が%2文字を超えています（%3文字）"_s.arg(label).arg(kRosterTextLength).arg(text.size());
    if (const auto problem = codePageProblem(text, label))
        problems << *problem;
    return problems;
}

struct StatusName {
    RosterStatus status;
    QString japanese;
    QString english;
};
const std::array<StatusName, 3>& statusNames()
{
    static const std::array<StatusName, 3> names = {{
        {RosterStatus::Listed, u"表示"_s, u"listed"_s},
        {RosterStatus::Hidden, u"非表示"_s, u"hidden"_s},
        {RosterStatus::ListedUnderSwitch, u"切替"_s, u"switch"_s},
    }};
    return names;
}
} // namespace

QStringList nameProblems(const QString& name)
{
    if (name.isEmpty())
        return {u"名前がありません"_s};
    // "*" and "/" separate the parts of a name-list row; "," and '"' the roster's fields.
    return textFieldProblems(name, u"名前"_s, u"*/,\""_s);
}

QStringList noteProblems(const QString& note, const QString& label)
{
    return textFieldProblems(note, label, u",\""_s);
}

std::optional<RosterStatus> statusFromText(const QString& text)
{
    for (const StatusName& name : statusNames())
        if (text == name.japanese || text.compare(name.english, Qt::CaseInsensitive) == 0 ||
            text == QString::number(static_cast<int>(name.status)))
            return name.status;
    return std::nullopt;
}

QString statusWord(RosterStatus status)
{
    for (const StatusName& name : statusNames())
        if (name.status == status)
            return name.japanese;
    return statusNames()[1].japanese;
}
