/*
 * Shows a modal password box for the school's data-change password and compares the typed text
 * with the school's stored one. A cancel returns false without a message; a wrong password is told
 * first and also returns false.
 */
#include "teacher_tool/windows/SchoolPassword.h"

#include <QInputDialog>

using namespace Qt::StringLiterals;

bool askSchoolPassword(TeacherContext& context, QWidget* parent, const SchoolIdentity& school)
{
    const QString title = u"ミナモドリルの塾"_s;
    QInputDialog prompt(parent);
    prompt.setObjectName(u"passwordPrompt"_s);
    prompt.setWindowTitle(title);
    prompt.setLabelText(u"塾「%1」のデータ変更パスワード:"_s.arg(school.name));
    prompt.setTextEchoMode(QLineEdit::Password);
    if (prompt.exec() != QDialog::Accepted)
        return false;
    if (prompt.textValue() != school.password) {
        context.dialogs.showMessage(u"塾「%1」のパスワードが違います。"_s.arg(school.name), title);
        return false;
    }
    return true;
}
