// The teacher's tool's hidden lock probe, for the tests, called as the tool
// calls itself: lock_probe --probe-lock <file>
#include "teacher_tool/school/FolderCheck.h"

int main(int argc, char* argv[])
{
    if (argc != 3 || QString::fromLocal8Bit(argv[1]) != kLockProbeArgument)
        return LockProbeError;
    return runLockProbe(QString::fromLocal8Bit(argv[2]));
}
