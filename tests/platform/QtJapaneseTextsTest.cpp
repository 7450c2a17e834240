// Qt's own buttons and dialogs in Japanese once the programs' start-up has
// loaded Qt's catalogue, and in English, without a failure, when it is
// missing.
#include "platform/QtPlatform.h"
#include "support/QStringPrinter.h"
#include "support/QtJapaneseTextsFixture.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWizard>

using namespace Qt::StringLiterals;

// The standard buttons of every dialog: the password box, the message
// boxes' questions, the file dialogs.
TEST_F(QtJapaneseTextsTest, StandardButtonsReadJapanese)
{
    const struct {
        QDialogButtonBox::StandardButton button;
        QString text;
    } cases[] = {
        {QDialogButtonBox::Cancel, u"キャンセル"_s},
        {QDialogButtonBox::Yes, u"はい(&Y)"_s},
        {QDialogButtonBox::No, u"いいえ(&N)"_s},
        {QDialogButtonBox::Open, u"開く"_s},
        {QDialogButtonBox::Save, u"保存"_s},
    };
    for (const auto& c : cases) {
        QDialogButtonBox box(c.button);
        EXPECT_EQ(box.button(c.button)->text(), c.text);
    }
}

// The programs' own questions, as Qt's message boxes ask them.
TEST_F(QtJapaneseTextsTest, QuestionsOfTheProgramsReadJapanese)
{
    QString cancelText;
    answerModalDialog([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        cancelText = box->button(QMessageBox::Cancel)->text();
        box->button(QMessageBox::Cancel)->click();
    });
    QtDialogs dialogs;
    EXPECT_FALSE(dialogs.askOkCancel(u"消しますか?"_s, u"題"_s));
    EXPECT_EQ(cancelText, u"キャンセル"_s);
}

TEST_F(QtJapaneseTextsTest, WizardAndFileDialogReadJapanese)
{
    QWizard wizard;
    wizard.setWizardStyle(QWizard::ClassicStyle); // as on X11, without a desktop's own style
    EXPECT_EQ(wizard.buttonText(QWizard::NextButton), u"次へ(&N) >"_s);
    EXPECT_EQ(wizard.buttonText(QWizard::BackButton), u"< 戻る(&B)"_s);
    EXPECT_EQ(wizard.buttonText(QWizard::FinishButton), u"完了(&F)"_s);

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog); // Qt's own, as without a desktop's file chooser
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text(), u"キャンセル"_s);
}

// A machine without the package: the programs start with Qt's English
// buttons rather than fail.
TEST(QtJapaneseTextsMissing, LeavesQtsEnglishTexts)
{
    QTemporaryDir empty;
    EXPECT_EQ(installQtJapaneseTexts(empty.path()), nullptr);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Cancel"_s);
}
