// A command's words as QCommandLineParser reads them, where a parser could
// read them otherwise than the tool always has.
#include "teacher_tool/command_line/CommandWords.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The words given, in one line to compare: positional words, then each
// value option and each flag; "refused" when they are not accepted.
std::string given(const std::optional<CommandWords>& words)
{
    if (!words)
        return "refused";
    QStringList parts = words->positional;
    for (const auto& [option, value] : words->values)
        parts << option + u'=' + value;
    for (const QString& flag : words->flags)
        parts << flag;
    return parts.join(u' ').toStdString();
}
} // namespace

TEST(CommandWords, ReadAsTheToolAlwaysHasWithTheFormsTheParserAdds)
{
    // The shape of `new`: a data root, options with a value, a flag.
    const AcceptedWords accepted{1, {u"--name"_s, u"--password"_s}, {u"--overwrite"_s}};
    const struct {
        const char* reason;
        QStringList words;
        std::string expected;
    } rows[] = {
        {"options before and after the positional word", {u"--name"_s, u"塾"_s, u"/d"_s, u"--overwrite"_s},
         "/d --name=塾 --overwrite"},
        {"the next word is the value even when it looks like an option", {u"/d"_s, u"--name"_s, u"--overwrite"_s},
         "/d --name=--overwrite"},
        {"--opt=value is --opt value", {u"/d"_s, u"--name=塾"_s}, "/d --name=塾"},
        {"an option given twice keeps its last value", {u"/d"_s, u"--name"_s, u"a"_s, u"--name=b"_s},
         "/d --name=b"},
        {"a value option last, without its value", {u"/d"_s, u"--name"_s}, "refused"},
        {"an unknown option", {u"/d"_s, u"--colour"_s, u"red"_s}, "refused"},
        {"an option written in other case", {u"/d"_s, u"--Name"_s, u"a"_s}, "refused"},
        {"a flag with a value", {u"/d"_s, u"--overwrite=yes"_s}, "refused"},
        {"a single dash is no option of ours", {u"/d"_s, u"-name"_s, u"a"_s}, "refused"},
        {"nor a positional word", {u"-d"_s}, "refused"},
        {"\"-\" alone is a positional word", {u"-"_s}, "-"},
        {"after \"--\" every word is positional", {u"--name"_s, u"a"_s, u"--"_s, u"-d"_s}, "-d --name=a"},
        {"one positional word too many", {u"/d"_s, u"/e"_s}, "refused"},
        {"the positional word missing", {u"--overwrite"_s}, "refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reason);
        EXPECT_EQ(given(readCommandWords(QStringList{u"new"_s} + row.words, accepted)), row.expected);
    }
}
