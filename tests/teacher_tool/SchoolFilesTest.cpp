/*
 * Tests the school file helpers: writeTextFile writes lines in code page 932 with CR LF endings,
 * returns an empty string on success, and refuses text that code page cannot hold without touching
 * the existing file. settingsProblems must find nothing in good settings and exactly one problem
 * in each bad case.
 */
#include "teacher_tool/school/SchoolFiles.h"
#include "support/FileBytes.h"
#include "support/RealDisk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(SchoolFiles, TextFilesAreCodePage932WithCrLfAndRefuseWhatItCannotHold)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("共通データ.txt");
    ASSERT_EQ(writeTextFile(realDisk(), path, {"4", "\"12345みなも塾\""}), QString());
    EXPECT_EQ(fileBytes(path), QByteArray("4\r\n\"12345\x82\xdd\x82\xc8\x82\xe0\x8f\x6d\"\r\n"));

    // 𠮷 lies outside code page 932, so this write must return a message.
    EXPECT_FALSE(writeTextFile(realDisk(), path, {"𠮷田"}).isEmpty());
    // The first write's bytes must still be there, so a refused write changes nothing.
    EXPECT_TRUE(fileBytes(path).startsWith("4\r\n")) << "a refused text must leave the file alone";
}

TEST(SchoolFiles, SettingsThatWouldBeMisreadAreRefused)
{
    const SchoolSettings good{"みなも塾", "12345", "pw", 4};
    EXPECT_TRUE(settingsProblems(good).isEmpty());
    // Each reason is printed when its case fails.
    const struct {
        const char* why;
        SchoolSettings settings;
    } refused[] = {
        {"comma in the name", {"みなも,塾", "", "pw", 4}},
        {"quote in the name", {"みなも\"塾", "", "pw", 4}},
        {"comma in the password", {"みなも塾", "", "p,w", 4}},
        {"quote in the password", {"みなも塾", "", "p\"w", 4}},
        {"empty password", {"みなも塾", "", "", 4}},
        {"empty name", {" ", "", "pw", 4}},
        {"name outside code page 932", {"𠮷田塾", "", "pw", 4}},
        {"digits starting a name without a code", {"3組", "", "pw", 4}},
        {"code of four digits", {"みなも塾", "1234", "pw", 4}},
        {"code of zeros, read as none", {"みなも塾", "00000", "pw", 4}},
        {"month 13", {"みなも塾", "", "pw", 13}},
    };
    // One problem per case means one bad field is not also reported under another rule.
    for (const auto& [why, settings] : refused)
        EXPECT_EQ(settingsProblems(settings).size(), 1) << why;
}
