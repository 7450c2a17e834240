/*
 * Qt adapters for the screens: each question opens a parentless modal message box and returns
 * whether its affirmative button was chosen, and the process adapter maps event waits, the busy
 * pointer, ending the process and detached starts onto Qt and POSIX calls.
 */
#include "platform/QtPlatform.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

void QtDialogs::showMessage(const QString& text, const QString& title)
{
    QMessageBox::information(nullptr, title, text);
}

bool QtDialogs::askYesNo(const QString& text, const QString& title)
{
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

bool QtDialogs::askOkCancel(const QString& text, const QString& title)
{
    return QMessageBox::question(nullptr, title, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

QString QtProgramControl::programFolderPath() const { return QCoreApplication::applicationDirPath(); }

void QtProgramControl::processPendingEvents() { QCoreApplication::processEvents(); }

void QtProgramControl::letEventsRunFor(int milliseconds)
{
    // A nested event loop handles window events until the single-shot timer tied to it quits the
    // loop, instead of blocking the thread in a sleep.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtProgramControl::showBusyPointer(bool busy)
{
    // Without a QGuiApplication there is no override-cursor stack to push or pop.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return; // a command-line tool has no pointer
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

void QtProgramControl::endProcess(int exitStatus)
{
    // Every record is on disk before it is reported written, so nothing is
    // left to save: end at once, as the child expects.
    std::fflush(nullptr);
    ::_exit(exitStatus);
}

QString QtProgramControl::startDetached(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    return process.startDetached() ? QString() : process.errorString();
}
