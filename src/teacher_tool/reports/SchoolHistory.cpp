#include "teacher_tool/reports/SchoolHistory.h"

#include "drill/Levels.h"
#include "school_files/CommonSettings.h"
#include "school_files/SchoolPaths.h"
#include "teacher_tool/school/SchoolSetup.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

using namespace Qt::StringLiterals;

const RosterEntry* SchoolHistory::student(int studentNo) const
{
    for (const RosterEntry& entry : roster)
        if (entry.StudentNo == studentNo)
            return &entry;
    return nullptr;
}

QString SchoolHistory::gradeOn(int studentNo, const QDate& date) const
{
    const RosterEntry* entry = student(studentNo);
    return entry ? gradeOf(*entry, date) : QString();
}

QString SchoolHistory::gradeOf(const RosterEntry& entry, const QDate& date) const
{
    return ShortGradeLabel(GradeNumber(SchoolYearOn(date, yearStartMonth), entry.BirthYear));
}

QString readSchoolHistory(const FileSystem& files, const QString& dataRoot, SchoolHistory& history)
{
    history.dataRoot = dataRoot;
    if (const FileError error = readRosterFile(files, dataRoot, history.roster))
        return rosterUnreadableText(dataRoot, error);
    const std::optional<SchoolIdentity> school = schoolIdentityOf(dataRoot);
    const std::optional<int> yearStart = schoolYearStartMonthOf(dataRoot);
    if (!school || !yearStart)
        return u"%1 に塾の設定 (%2) が読めません。"_s.arg(dataRoot, kCommonSettingsFileName);
    history.schoolCode = school->code;
    history.yearStartMonth = *yearStart;
    const QString dataFolder = programDataFolderOf(dataRoot);
    if (const QString error = readCriteriaTable(files, dataFolder, history.criteria); !error.isEmpty())
        return u"基準の表が読めません: %1"_s.arg(error);
    history.levelNames = levelCatalogue().names;

    QByteArray records;
    const FileError error = files.readFile(dataFolder + kResultsFileName, records);
    if (error && error.kind != FileError::Kind::NotFound) // none: no run recorded yet
        return u"成績のファイルが読めません: %1\n%2"_s.arg(dataFolder + kResultsFileName, error.text);
    history.runs.clear();
    history.runs.reserve(records.size() / kRecordSize);
    for (qsizetype offset = 0; offset + kRecordSize <= records.size(); offset += kRecordSize) {
        LoadedResult numbers;
        decodeNumbers(records.constData() + offset, numbers);
        if (isValidRecord(numbers))
            history.runs.push_back(decodeRecord(records.constData() + offset));
    }
    return {};
}

bool ReportScope::takesStudent(const SchoolHistory& history, int student) const
{
    switch (kind) {
    case Kind::Student:
        return student == studentNo;
    case Kind::Grade:
        return history.gradeOn(student, today) == grade;
    case Kind::School:
        return true;
    }
    return false;
}

bool ReportScope::takesDate(const QDate& date) const
{
    return date.isValid() && (!from || date >= *from) && (!to || date <= *to);
}

std::vector<const ResultRecord*> ReportScope::takenRuns(const SchoolHistory& history) const
{
    enum class Judged : std::int8_t { NotYet, Taken, Left };
    std::array<Judged, kStudentSlots> students{}; // the runs are valid records: students 1..kMaxStudentNo
    std::vector<const ResultRecord*> taken;
    for (const ResultRecord& run : history.runs) {
        Judged& student = students[static_cast<std::size_t>(run.StudentNo)];
        if (student == Judged::NotYet)
            student = takesStudent(history, run.StudentNo) ? Judged::Taken : Judged::Left;
        if (student == Judged::Taken && takesDate(dateOfEntry(run.EntryDate)))
            taken.push_back(&run);
    }
    return taken;
}

QString readAnswersOf(FileSystem& files, const QString& dataRoot, const std::vector<const ResultRecord*>& runs,
                      const AnswerBlockReader::TakeBlock& take)
{
    std::unordered_set<RunKey> wanted;
    wanted.reserve(runs.size());
    for (const ResultRecord* run : runs)
        wanted.insert(runKeyOf(run->numbers()));
    const QString path = programDataFolderOf(dataRoot) + kAnswersFileName;
    std::unique_ptr<RecordFile> file;
    qint64 size = 0;
    FileError error = files.openRecordFileForReading(path, file);
    if (error.kind == FileError::Kind::NotFound)
        return {}; // a school that began before answers were kept
    if (!error)
        error = file->size(size);
    // A run answered twice under one key (two blocks) counts once: its first.
    AnswerBlockReader reader(take, [&](const LoadedResult& run) { return wanted.erase(runKeyOf(run)) > 0; });
    // Slices of whole records into one buffer: a year of answers is tens of
    // megabytes, which fresh memory would cost more to take than to read.
    constexpr qint64 kSliceBytes = 8192 * kAnswerRecordSize;
    std::vector<char> slice(kSliceBytes);
    for (qint64 offset = 0; !error && offset < size; offset += kSliceBytes) {
        qint64 got = 0;
        error = file->read(offset, slice.data(), std::min(kSliceBytes, size - offset), got);
        reader.read(slice.data(), got / kAnswerRecordSize * kAnswerRecordSize);
        if (got < kSliceBytes)
            break; // the end, or the file was shortened meanwhile
    }
    reader.finish();
    if (error)
        return u"答えのファイルが読めません: %1\n%2"_s.arg(path, error.text);
    return {};
}
