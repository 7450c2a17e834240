// The teacher's tool's own dialogs with Qt's Japanese texts loaded.
#include "teacher_tool/windows/SchoolPassword.h"

#include "platform/fakes/FakeClock.h"
#include "platform/fakes/FakePlatform.h"
#include "platform/fakes/FakePrinting.h"
#include "support/QStringPrinter.h"
#include "support/QtJapaneseTextsFixture.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPushButton>

using namespace Qt::StringLiterals;

// The school's password box: its Cancel button reads キャンセル and, pressed,
// admits no one.
TEST_F(QtJapaneseTextsTest, PasswordBoxReadsJapanese)
{
    FakeClock clock{QDateTime(QDate(2026, 12, 9), QTime(10, 0))};
    FakeDialogs dialogs;
    PosixFileSystem files;
    FakePrinting printing;
    FakeProgramControl program;
    ProgramHold hold;
    TeacherContext context{clock, dialogs, files, {}, QString(), printing, program, hold};
    QString cancelText;
    // The handler is given the modal dialog once it opens. It saves the Cancel button's text
    // before clicking it, so the text can be compared after the box has closed.
    answerModalDialog([&](QWidget* dialog) {
        ASSERT_NE(qobject_cast<QInputDialog*>(dialog), nullptr);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
        buttons->button(QDialogButtonBox::Cancel)->click();
    });
    // Cancelling makes askSchoolPassword return false, whatever school details are passed in.
    EXPECT_FALSE(askSchoolPassword(context, nullptr, {u"みなも塾"_s, u"12345"_s, u"secret"_s}));
    EXPECT_EQ(cancelText, u"キャンセル"_s);
}
