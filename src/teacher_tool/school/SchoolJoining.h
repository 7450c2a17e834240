#pragma once
// Joining a school, one check for the join window and the command line: the
// folder as typed must be one the path file can name, and hold a tree a
// drill program can start on. What the caller asks next (the folder check,
// in the window the school's password) and how it points this computer at
// the school are its own.

#include "platform/FileSystem.h"

#include <QString>
#include <QStringList>

struct SchoolToJoin {
    enum class Fault { None, Name, Tree };
    Fault fault = Fault::None;
    QString dataRoot;     // as the path file names it, once the name is fine
    QStringList problems; // why not, one sentence each for a teacher
};

SchoolToJoin schoolToJoin(const FileSystem& files, const QString& typed);
