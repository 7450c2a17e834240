#pragma once
// The commands of minamo-school, a file each. Each reads its words
// (`arguments`, its own name first), does its work and returns its exit
// status; runCommand answers a misuse with the usage.

#include "teacher_tool/command_line/CommandLine.h"

int runNewSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err);
int runJoinSchool(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                  QTextStream& err);
// Its exit status is the verdict, where 2 is "cannot confirm": it says its
// usage itself when it cannot understand its words.
int runCheckFolder(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                   QTextStream& err);
int runImportRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                    QTextStream& err);
int runExportRoster(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                    QTextStream& err);
int runBackup(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
              QTextStream& err);
int runExportResults(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                     QTextStream& err);
int runExportAnswers(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                     QTextStream& err);
int runHardFacts(const QStringList& arguments, const CommandEnvironment& environment, QTextStream& out,
                 QTextStream& err);
