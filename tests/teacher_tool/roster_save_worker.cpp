// A teacher's tool on another computer saving the roster again and again:
//
//   roster_save_worker DATA_ROOT MARK SAVES STUDENTS
//
// prints "ready", waits for a line on its input, then saves the roster of
// its mark SAVES times, at kMarkedRosterSaveTime. Exits 1 when a save
// failed, saying why the first one did.

#include "platform/PosixFileSystem.h"
#include "teacher_tool/MarkedRoster.h"
#include "teacher_tool/roster/RosterFile.h"

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: roster_save_worker DATA_ROOT MARK SAVES STUDENTS\n";
        return 2;
    }
    const QString dataRoot = QString::fromLocal8Bit(argv[1]);
    const std::vector<RosterEntry> roster = markedRoster(std::stoi(argv[2]), std::stoi(argv[4]));
    std::cout << "ready" << std::endl;
    std::string go;
    std::getline(std::cin, go);
    PosixFileSystem files;
    int failed = 0;
    for (int save = 1, saves = std::stoi(argv[3]); save <= saves; ++save) {
        const RosterSave saved = saveRoster(files, dataRoot, roster, kMarkedRosterSaveTime);
        if (!saved.saved() && failed++ == 0)
            std::cerr << "save " << save << " failed: " << saved.errorText.toStdString() << '\n';
    }
    return failed == 0 ? 0 : 1;
}
