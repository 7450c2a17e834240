/*
 * Checks how ReturnToMenu hands control back to the menu program and then ends. menuCommand is
 * checked on its own as a plain path-and-arguments builder. The HandBack fixture builds a real
 * folder tree and writes a shell script where the menu program should be; the script records its
 * arguments in arguments.txt, so the test can see what was started. RealStartProgramControl passes
 * every call to QtProgramControl, counts the starts and turns endProcess into a ProgramEnded
 * exception, so endStatusOf can read the exit status without the test process ending.
 */
#include "foundation/ReturnToMenu.h"

#include "platform/QtPlatform.h"

#include "support/TestContext.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {
// The path is the program folder with the relative part appended as text and never normalised, so
// the ".." segments stay in it. The normal layout goes one level up and passes "001"; the
// development layout goes two levels up and passes no arguments.
TEST(MenuCommand, PathAndArgumentOfEachLayout)
{
    const struct {
        bool developmentLayout;
        const char* program;
        QStringList arguments;
    } cases[] = {
        {false, "/school/ミナモドリル/../起動/プログラムメニューc.exe", {"001"}},
        {true, "/school/ミナモドリル/../../起動/起動/プログラムメニュー.exe", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.developmentLayout);
        const MenuCommand command = menuCommand(QStringLiteral("/school/ミナモドリル"), c.developmentLayout);
        EXPECT_EQ(command.program, QString::fromUtf8(c.program));
        EXPECT_EQ(command.arguments, c.arguments);
    }
}

// Real process starts; the end of the program is only reported.
class RealStartProgramControl final : public ProgramControl {
public:
    // folder_ is what programFolderPath reports, so ReturnToMenu builds the menu path from the
    // test's temporary tree.
    explicit RealStartProgramControl(QString folder) : folder_(std::move(folder)) {}
    QString programFolderPath() const override { return folder_; }
    void processPendingEvents() override { real_.processPendingEvents(); }
    void letEventsRunFor(int milliseconds) override { real_.letEventsRunFor(milliseconds); }
    void showBusyPointer(bool busy) override { real_.showBusyPointer(busy); }
    // Each call is counted before it is passed on, so a start that fails is counted too.
    QString startDetached(const QString& program, const QStringList& arguments) override
    {
        ++starts;
        return real_.startDetached(program, arguments);
    }
    int starts = 0;

protected:
    // Throwing here means ReturnToMenu never returns normally in these tests; endStatusOf catches
    // the exception to get the status.
    void endProcess(int exitStatus) override { throw ProgramEnded{exitStatus}; }

private:
    QString folder_;
    QtProgramControl real_;
};

// A school tree in a folder whose name has a space, as no shell may see it,
// with a stand-in menu program that writes its arguments beside itself.
class HandBack : public ::testing::Test {
protected:
    // namesel is shown first so that each test can check that ReturnToMenu unloads it.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral("school/ミナモドリル")));
        test.navigator.registerScreen(QStringLiteral("namesel"), [] { return std::make_unique<RecordingScreen>(); });
        test.navigator.show(QStringLiteral("namesel"));
    }

    // The parts are joined with "/" as given, so the space in the temporary folder's name stays
    // inside the path.
    QString path(const QString& relative) const { return root.path() + QStringLiteral("/") + relative; }

    // The stand-in writes "$*" to arguments.txt in its folder, renamed into
    // place so that a reader never sees it half written.
    void writeMenu(const QString& relative, bool executable = true)
    {
        const QString file = path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile script(file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\n"
                     "folder=$(dirname \"$0\")\n"
                     "printf '%s' \"$*\" > \"$folder/arguments.tmp\"\n"
                     "mv \"$folder/arguments.tmp\" \"$folder/arguments.txt\"\n");
        script.close();
        // Without ExeOwner the script exists but cannot be started, which is the "not executable"
        // case.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        ASSERT_TRUE(script.setPermissions(permissions));
    }

    // What the stand-in wrote, waiting up to 5 s of real time for it.
    static std::optional<QByteArray> argumentsWritten(const QString& folder, int waitMilliseconds = 5000)
    {
        QFile file(folder + QStringLiteral("/arguments.txt"));
        // The menu is started detached and runs on its own, so the file is polled until it appears
        // or the deadline passes.
        const QDeadlineTimer deadline(waitMilliseconds);
        while (!file.exists()) {
            if (deadline.hasExpired())
                return std::nullopt;
            QThread::msleep(20);
        }
        // If the file exists but cannot be opened, this counts as nothing written.
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll();
    }

    // Returns the status carried by ProgramEnded; if ReturnToMenu returns instead, the test fails
    // and -1 is returned.
    static int endStatusOf(AppContext& context)
    {
        try {
            ReturnToMenu(context);
        } catch (const ProgramEnded& ended) {
            return ended.exitStatus;
        }
        ADD_FAILURE() << "ReturnToMenu returned";
        return -1;
    }

    // QTemporaryDir replaces the XXXXXX with a unique suffix; the space before it stays in every
    // path built from root.
    QTemporaryDir root{QDir::tempPath() + QStringLiteral("/hand back XXXXXX")};
    TestContext test; // navigator, dialogs and state
    // The program folder is school/ミナモドリル, so the ".." in the menu path leads to school/起動.
    RealStartProgramControl program{path(QStringLiteral("school/ミナモドリル"))};
    AppContext context{test.state,  test.clock, test.clock,     test.random, test.files,
                       test.dialogs, program,    test.navigator, test.sound, test.printing, test.hold};
};

// Each layout writes its script where menuCommand points, then checks three things: exit status 0,
// no message, and the arguments the script wrote. The script prints "$*", so no arguments gives an
// empty file.
TEST_F(HandBack, StartsTheMenuProgramOfEachLayoutAndEnds)
{
    const struct {
        bool developmentLayout;
        const char* menu;
        QByteArray arguments;
    } cases[] = {
        {false, "school/起動/プログラムメニューc.exe", "001"},
        {true, "起動/起動/プログラムメニュー.exe", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.menu);
        writeMenu(QString::fromUtf8(c.menu));
        // The previous case's ReturnToMenu unloaded namesel, so it is shown again before each run.
        test.navigator.show(QStringLiteral("namesel"));
        test.state.DevelopmentLayout = c.developmentLayout;

        EXPECT_EQ(endStatusOf(context), 0);
        EXPECT_TRUE(test.dialogs.messages.isEmpty());
        EXPECT_FALSE(test.navigator.isLoaded(QStringLiteral("namesel")));
        EXPECT_EQ(argumentsWritten(QFileInfo(path(QString::fromUtf8(c.menu))).path()), c.arguments);
    }
}

TEST_F(HandBack, MenuThatCannotStartIsReportedWithTheReasonAndEndsWithFailure)
{
    const QString menuFolder = path(QStringLiteral("school/起動"));
    const struct {
        const char* situation;
        bool present;
    } cases[] = {{"missing", false}, {"not executable", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.situation);
        // Both cases start from an empty menu folder; the "missing" case writes nothing into it.
        QDir(menuFolder).removeRecursively();
        if (c.present)
            writeMenu(QStringLiteral("school/起動/プログラムメニューc.exe"), false);
        test.dialogs.messages.clear();
        test.navigator.show(QStringLiteral("namesel"));

        EXPECT_EQ(endStatusOf(context), 1);
        ASSERT_EQ(test.dialogs.messages.size(), 1);
        // The message has three CRLF-separated lines: the second is the path exactly as built with
        // "..", and the third is the reason the system gave.
        const QStringList lines = test.dialogs.messages[0].text.split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1], path(QStringLiteral("school/ミナモドリル/../起動/プログラムメニューc.exe")));
        EXPECT_FALSE(lines[2].trimmed().isEmpty()); // the system's reason
        EXPECT_FALSE(test.navigator.isLoaded(QStringLiteral("namesel")));
        // Only 300 ms are waited, because nothing should have run at all.
        EXPECT_EQ(argumentsWritten(menuFolder, 300), std::nullopt);
    }
    // One start per case shows that each failure came from the start itself, not from a check made
    // before starting.
    EXPECT_EQ(program.starts, 2);
}
} // namespace
