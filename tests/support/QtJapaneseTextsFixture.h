#pragma once
// Qt's Japanese texts installed for one test, from Qt's translations folder
// as the programs load them, and taken back after it.

#include "platform/QtJapaneseTexts.h"

#include <QApplication>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

class QtJapaneseTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(translator_, nullptr)
            << "Qt's Japanese catalogue is missing: install qt6-translations-l10n (scripts/install-deps.sh)";
    }
    void TearDown() override { delete translator_; }

    // Hands the next modal dialog to `answer` once it is open, so that a
    // dialog the code under test runs with exec() can be read and closed.
    static void answerModalDialog(std::function<void(QWidget*)> answer)
    {
        auto* waiting = new QTimer;
        QObject::connect(waiting, &QTimer::timeout, [waiting, answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return; // not open yet
            waiting->deleteLater();
            waiting->stop();
            answer(dialog);
        });
        waiting->start(10);
    }

private:
    QTranslator* translator_ = installQtJapaneseTexts();
};
