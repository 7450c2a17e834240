#pragma once
// The real adapters of the windows: Qt's message boxes and the process
// around the screens.

#include "platform/Dialogs.h"
#include "platform/ProgramControl.h"

class QtDialogs final : public Dialogs {
public:
    void showMessage(const QString& text, const QString& title) override;
    bool askYesNo(const QString& text, const QString& title) override;
    bool askOkCancel(const QString& text, const QString& title) override;
};

class QtProgramControl final : public ProgramControl {
public:
    QString programFolderPath() const override;
    void processPendingEvents() override;
    void letEventsRunFor(int milliseconds) override;
    void showBusyPointer(bool busy) override;
    QString startDetached(const QString& program, const QStringList& arguments) override;

protected:
    void endProcess(int exitStatus) override;
};
