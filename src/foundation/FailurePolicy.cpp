/*
 * Turns a results-file or answer-sound failure into a message, then closes every screen and ends
 * with status 1 through TellAndEnd. Answers that could not be written are the one failure a
 * child's run survives. EndOnRecordFailure tells of that only once per program start, using the
 * shared state's AnswersFailureTold flag.
 */
#include "foundation/FailurePolicy.h"

#include <utility>

namespace {
// The steps of reading, as their messages number them.
int stepNumber(ResultsFailure::Step step)
{
    switch (step) {
    case ResultsFailure::Step::Measuring: return 2;
    case ResultsFailure::Step::Reading: return 3;
    // Any other step is numbered 1.
    default: return 1;
    }
}

QString resultsFailureText(const ResultsFailure& failure)
{
    const FileError& error = failure.error;
    // A failed write shows only the file error's text. Other steps show their number, and a
    // missing file gets its own wording.
    if (failure.step == ResultsFailure::Step::Writing)
        return QStringLiteral("成績ランダムファイル記録 ") + error.text;
    const int step = stepNumber(failure.step);
    if (error.kind == FileError::Kind::NotFound)
        return QStringLiteral("ファイルがありません %1 %2 %3").arg(step).arg(error.text).arg(error.code);
    return QStringLiteral("成績ランダムファイル表示 %1 %2 %3 %2 line%1").arg(step).arg(error.code).arg(error.text);
}

// The run is recorded; only its answers are missing.
QString answersFailureText(AppContext& context, const FileError& error)
{
    return QStringLiteral("解答の記録を書けませんでした。成績は記録されています。先生に知らせてください。\n%1\n%2")
        .arg(context.resultsStore().answersFilePath(), error.text);
}
} // namespace

void TellAndEnd(AppContext& context, const QString& text, const QString& title)
{
    context.dialogs.showMessage(text, title);
    context.navigator.closeAll();
    context.program.endProgram(1);
}

void EndOnFailure(AppContext& context, const ResultsFailure& failure)
{
    // An empty failure returns at once with nothing shown.
    if (!failure)
        return;
    const QString text = failure.step == ResultsFailure::Step::WritingAnswers
                             ? answersFailureText(context, failure.error)
                             : resultsFailureText(failure);
    TellAndEnd(context, text, context.state.ProgramTitle);
}

void EndOnRecordFailure(AppContext& context, const ResultsFailure& failure)
{
    if (failure.step != ResultsFailure::Step::WritingAnswers)
        return EndOnFailure(context, failure);
    // std::exchange sets the flag and returns its old value, so only the first answers failure
    // after start-up shows a message; later ones pass silently.
    if (std::exchange(context.state.AnswersFailureTold, true))
        return;
    context.dialogs.showMessage(answersFailureText(context, failure.error), context.state.ProgramTitle);
}

void EndOnFailure(AppContext& context, const AnswerSoundFailure& failure)
{
    // The sound error's text follows the fixed message on its own line.
    if (failure)
        TellAndEnd(context, QStringLiteral("音声がでません。先生を呼びなさい。\r\n") + failure.errorText,
                   QStringLiteral("音声エラー"));
}
