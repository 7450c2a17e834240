#include "platform/DeviceModule.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
PrintDocument onePage()
{
    return {QStringLiteral("一枚"), 1, [](QPainter& painter, int) { painter.drawLine(0, 0, 100, 100); }};
}
} // namespace

// The build's own module, found through the test program's run path as the
// program finds it: its adapters are the real ones.
TEST(DeviceModule, LoadedInTheBackgroundGivesTheRealAdapters)
{
    DeviceModule module;
    module.startLoading();
    QTemporaryDir folder;
    ModuleSoundPlayer sound(module);
    const SoundPlayResult missing = sound.playToEnd(folder.filePath("seikai1.wav"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.errorText.startsWith("file missing or unreadable")) << missing.errorText.toStdString();
    EXPECT_TRUE(module.loadError().isEmpty());

    ModulePrinting printing(module);
    const QString pdf = folder.filePath("印刷/一枚.pdf");
    EXPECT_EQ(printing.writePdf(onePage(), pdf), QString());
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

// A module that is not there: every sound and print says so, nothing crashes.
TEST(DeviceModule, MissingModuleMakesEverySoundAndPrintSayWhy)
{
    for (const bool inBackground : {false, true}) {
        DeviceModule module("libminamo-drill-no-such-module.so");
        if (inBackground)
            module.startLoading();
        ModuleSoundPlayer sound(module);
        ModulePrinting printing(module);
        const SoundPlayResult played = sound.playToEnd(QStringLiteral("/tmp/seikai1.wav"));
        EXPECT_FALSE(played.ok);
        EXPECT_TRUE(played.errorText.contains("libminamo-drill-no-such-module.so")) << played.errorText.toStdString();
        EXPECT_EQ(printing.defaultPrinterName(), QString());
        EXPECT_EQ(printing.printOnDefaultPrinter(onePage()), played.errorText);
        EXPECT_EQ(printing.writePdf(onePage(), QStringLiteral("/tmp/x.pdf")), played.errorText);
    }
}
