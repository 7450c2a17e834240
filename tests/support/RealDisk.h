#pragma once
// The real disk, for tests that make and read school trees as the tool does.

#include "platform/PosixFileSystem.h"

inline PosixFileSystem& realDisk()
{
    static PosixFileSystem disk;
    return disk;
}
