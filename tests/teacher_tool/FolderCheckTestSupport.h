#pragma once
// The folder check as the tests run it: the tool's lock probe is the small
// program lock_probe, which does what the tool does when started with
// kLockProbeArgument.

#include "teacher_tool/FolderCheck.h"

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
