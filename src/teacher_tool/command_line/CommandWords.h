#pragma once
// A command's words after its name, read with QCommandLineParser: each
// command states what it accepts and gets back what was given.

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>

// What a command accepts: so many positional words, options followed by a
// value ("--name 塾の名前" or "--name=塾の名前") and flags ("--dry-run").
// Options are written with their two dashes, as the usage shows them.
struct AcceptedWords {
    qsizetype positionalCount = 0;
    QStringList valueOptions{};
    QStringList flags{};
};

// The words given; an option given twice keeps its last value.
struct CommandWords {
    QStringList positional;
    std::map<QString, QString> values;
    std::set<QString> flags;

    bool has(const QString& option) const { return values.count(option) > 0 || flags.count(option) > 0; }
    QString value(const QString& option) const;
};

// `arguments` starts with the command's name. Nothing when the words are
// not what the command accepts: an unknown option (a word with a single
// dash too, "-" alone aside), a value option last without its value, a flag
// with a value, or another number of positional words.
std::optional<CommandWords> readCommandWords(const QStringList& arguments, const AcceptedWords& accepted);
