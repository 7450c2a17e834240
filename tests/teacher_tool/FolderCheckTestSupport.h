#pragma once
// The folder check as the tests run it: the tool's lock probe is the small
// program lock_probe, which does what the tool does when started with
// kLockProbeArgument; the other computer of the check between two computers
// is the built tool in a process of its own.

#include "teacher_tool/school/FolderCheck.h"

#include <QProcess>

#include <algorithm>
#include <optional>

inline const LockProbe kProbe{QStringLiteral(LOCK_PROBE), {kLockProbeArgument}};

inline std::optional<FolderVerdict> verdictOf(const FolderCheck& check, FolderAspect aspect)
{
    const auto found = std::find_if(check.findings.begin(), check.findings.end(),
                                    [&](const FolderFinding& finding) { return finding.aspect == aspect; });
    if (found == check.findings.end())
        return std::nullopt;
    return found->verdict;
}

struct ProbeRun {
    int exitCode = -1;
    QString said;
};

// minamo-school check-folder FOLDER --probe, as on the other computer.
inline ProbeRun probeInAnotherProcess(const QString& folder)
{
    QProcess probe;
    probe.start(QStringLiteral(MINAMO_SCHOOL), {QStringLiteral("check-folder"), folder, QStringLiteral("--probe")});
    if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit)
        return {-1, probe.errorString()};
    return {probe.exitCode(), QString::fromUtf8(probe.readAllStandardOutput())};
}
