// A second computer of the school, for the multi-process tests:
//   append_worker append <data folder> <writer> <count> [<pause ms>]
//                                                         appends <count> records of its own with their answers,
//                                                         pausing between two, and prints each one's sequence
//                                                         number once it is on disk
//   append_worker hold <data folder> <milliseconds>       holds the whole-file lock, then ends
//   append_worker delete <data folder> <count>            deletes the first record <count> times, as the
//                                                         maintenance screen does, printing each delete done
//   append_worker correct <data folder> <count> <student> <other student>
//                                                         corrects the first record <count> times to whichever
//                                                         of the two students it is not, as the maintenance
//                                                         screen does, printing each correction done
#include "foundation/FailurePolicy.h"
#include "foundation/ProgramContext.h"
#include "foundation/ResultsRoutines.h"

#include "results/WorkerRecords.h"

#include <QApplication>

#include <cstdio>
#include <thread>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4 || arguments.size() > 6)
        return 2;
    ProgramContext program;
    program.state().ProgramDataFolder = arguments[2] + u'/';
    program.state().ProgramTitle = QStringLiteral("append_worker");

    if (arguments[1] == "append") {
        const int writer = arguments[3].toInt();
        const int count = arguments[4].toInt();
        const auto pause = std::chrono::milliseconds(arguments.value(5).toInt());
        for (int sequence = 0; sequence < count; ++sequence) {
            if (sequence > 0)
                std::this_thread::sleep_for(pause);
            EndOnFailure(program.context(), program.context().resultsStore().append(
                                                workerRecord(writer, sequence), workerAnswers(writer, sequence)));
            // Only now may the record be called written: a killed writer is held to what it printed.
            std::printf("%d\n", sequence);
            std::fflush(stdout);
        }
        return 0;
    }
    if (arguments[1] == "delete") {
        const int count = arguments[3].toInt();
        for (int done = 1; done <= count; ++done) {
            RecordBytes first;
            encodeRecord(readResultRecord(program.context(), 1), first.data());
            if (program.context().resultsStore().remove(1, first).outcome != RecordRewrite::Outcome::Written)
                return 1;
            std::printf("%d\n", done);
            std::fflush(stdout);
        }
        return 0;
    }
    if (arguments[1] == "correct" && arguments.size() == 6) {
        const int count = arguments[3].toInt();
        const std::int16_t students[2] = {arguments[4].toShort(), arguments[5].toShort()};
        for (int done = 1; done <= count; ++done) {
            ResultRecord corrected = readResultRecord(program.context(), 1);
            RecordBytes shown;
            encodeRecord(corrected, shown.data());
            corrected.StudentNo = corrected.StudentNo == students[0] ? students[1] : students[0];
            if (program.context().resultsStore().correct(1, shown, corrected).outcome != RecordRewrite::Outcome::Written)
                return 1;
            std::printf("%d\n", done);
            std::fflush(stdout);
        }
        return 0;
    }
    if (arguments[1] == "hold") {
        std::unique_ptr<RecordFile> file;
        if (program.context().resultsStore().open(file) || file->lockWhole())
            return 1;
        std::printf("locked\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(arguments[3].toInt()));
        return 0;
    }
    return 2;
}
