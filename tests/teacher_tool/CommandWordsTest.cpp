// A command's words as QCommandLineParser reads them, where a parser could
// read them otherwise than the tool always has.
#include "teacher_tool/command_line/CommandWords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The words given, in one line to compare: positional words, then each
// value option and each flag; "refused" when they are not accepted.
QString given(const std::optional<CommandWords>& words)
{
    if (!words)
        return u"refused"_s;
    QStringList parts = words->positional;
    for (const auto& [option, value] : words->values)
        parts << option + u'=' + value;
    for (const QString& flag : words->flags)
        parts << flag;
    return parts.join(u' ');
}
} // namespace

TEST(CommandWords, ReadAsTheToolAlwaysHasWithTheFormsTheParserAdds)
{
    // The shape of `new`: a data root, options with a value, a flag.
    const AcceptedWords accepted{1, {u"--name"_s, u"--password"_s}, {u"--overwrite"_s}};
    const struct {
        const char* reason;
        QStringList words;
        QString expected;
    } rows[] = {
        {"options before and after the positional word", {u"--name"_s, u"塾"_s, u"/d"_s, u"--overwrite"_s},
         u"/d --name=塾 --overwrite"_s},
        {"the next word is the value even when it looks like an option", {u"/d"_s, u"--name"_s, u"--overwrite"_s},
         u"/d --name=--overwrite"_s},
        {"--opt=value is --opt value", {u"/d"_s, u"--name=塾"_s}, u"/d --name=塾"_s},
        {"an option given twice keeps its last value", {u"/d"_s, u"--name"_s, u"a"_s, u"--name=b"_s},
         u"/d --name=b"_s},
        {"a value option last, without its value", {u"/d"_s, u"--name"_s}, u"refused"_s},
        {"an unknown option", {u"/d"_s, u"--colour"_s, u"red"_s}, u"refused"_s},
        {"an option written in other case", {u"/d"_s, u"--Name"_s, u"a"_s}, u"refused"_s},
        {"a flag with a value", {u"/d"_s, u"--overwrite=yes"_s}, u"refused"_s},
        {"a single dash is no option of ours", {u"/d"_s, u"-name"_s, u"a"_s}, u"refused"_s},
        {"nor a positional word", {u"-d"_s}, u"refused"_s},
        {"\"-\" alone is a positional word", {u"-"_s}, u"-"_s},
        {"after \"--\" every word is positional", {u"--name"_s, u"a"_s, u"--"_s, u"-d"_s}, u"-d --name=a"_s},
        {"one positional word too many", {u"/d"_s, u"/e"_s}, u"refused"_s},
        {"the positional word missing", {u"--overwrite"_s}, u"refused"_s},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(given(readCommandWords(QStringList{u"new"_s} + row.words, accepted)), row.expected);
    }
}
