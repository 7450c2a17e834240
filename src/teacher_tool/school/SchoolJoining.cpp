/*
 * Checks a typed folder in two stages, first its name alone and then the tree under its path-file
 * form; the Fault says which stage stopped it.
 */
#include "teacher_tool/school/SchoolJoining.h"

#include "teacher_tool/school/SchoolSetup.h"

SchoolToJoin schoolToJoin(const FileSystem& files, const QString& typed)
{
    if (const QString problem = dataRootProblem(typed); !problem.isEmpty())
        return {SchoolToJoin::Fault::Name, {}, {problem}};
    const QString dataRoot = dataRootItem(typed);
    if (QStringList problems = schoolTreeProblems(files, dataRoot); !problems.isEmpty())
        return {SchoolToJoin::Fault::Tree, dataRoot, problems};
    return {SchoolToJoin::Fault::None, dataRoot, {}};
}
