/*
 * Turns a command's words into its positional words, option values and flags. Each accepted option
 * is registered with QCommandLineParser under its name without dashes. Only the options that were
 * given are read back, keyed with their dashes as the usage writes them.
 */
#include "teacher_tool/command_line/CommandWords.h"

#include <QCommandLineParser>

using namespace Qt::StringLiterals;

// An option that was not given reads as an empty QString, so a caller that must tell "not given"
// from "given empty" asks has() first.
QString CommandWords::value(const QString& option) const
{
    const auto found = values.find(option);
    return found == values.end() ? QString() : found->second;
}

std::optional<CommandWords> readCommandWords(const QStringList& arguments, const AcceptedWords& accepted)
{
    const auto nameOf = [](const QString& option) { return option.mid(2); }; // without its "--"
    QCommandLineParser parser;
    for (const QString& option : accepted.valueOptions)
        parser.addOption({nameOf(option), QString(), u"value"_s});
    for (const QString& flag : accepted.flags)
        parser.addOption(QCommandLineOption(nameOf(flag)));
    // parse(), not process(): words not understood are the command's misuse,
    // answered with the tool's own usage, never Qt's message and exit.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != accepted.positionalCount)
        return std::nullopt;
    // Keys keep their dashes, so callers ask has(u"--name"_s) just as they listed the option in
    // AcceptedWords.
    CommandWords words{parser.positionalArguments(), {}, {}};
    for (const QString& option : accepted.valueOptions)
        if (parser.isSet(nameOf(option)))
            words.values[option] = parser.value(nameOf(option));
    for (const QString& flag : accepted.flags)
        if (parser.isSet(nameOf(flag)))
            words.flags.insert(flag);
    return words;
}
