#pragma once
#include "drill/DrillRun.h"
#include "foundation/AppContext.h"
#include "platform/Screen.h"

#include <array>
#include <initializer_list>
#include <cstdint>
#include <memory>

class QLabel;
class QPushButton;
class ShapeWidget;
class StrokeWidget;

// The drill screen: one run of a level, typed on the keyboard. It is the
// view of the run (DrillRun): it hands the run its keys and clock ticks
// and shows, plays and finishes what the run tells it. Control arrays keep
// their element numbers as indexes (unused numbers are null).
class MainFrm final : public Screen {
    Q_OBJECT
public:
    explicit MainFrm(AppContext& context);
    ~MainFrm() override;

    // Every activation starts the run afresh: header, clock, a new problem.
    void activate() override;

    void 初期設定();
    void レベル別設定();
    void スタート();
    void 問題作成表示();

    // The keyboard, as the screen sees it before any control.
    void KeyDown(int keyCode, bool shift);
    void KeyPress(char16_t character);
    // Ends a correction; run by the second "+", never by the mouse.
    void Commandkakunin_Click();

    // The run on this screen: a new screen holds a new run.
    const DrillRun& run() const { return run_; }

    // The end of the run (FinishRun): claimed once, false when it has begun
    // already; the overlay with "時間切れ" or "成績記録中"; the run clock
    // stopped.
    bool claimRunEnd() { return run_.claimRunEnd(); }
    void showRunEnd(bool timedOut);
    void stopRunClock();

    // What the screen shows, read by its tests.
    // Header strip.
    QLabel* sLabel2;  // title
    QLabel* sLabel14; // school
    QLabel* sLabel7;  // student
    QLabel* sLabel13; // minutes since sign-in
    QLabel* sLabel12; // run number today
    QLabel* sLabel11; // run number today on this level
    QLabel* sLabel8;  // level name
    QLabel* sLabel9;  // problems to go
    QLabel* sLabel10; // elapsed seconds
    ShapeWidget* sShape5; // time bar
    ShapeWidget* sShape4; // minimum time mark
    ShapeWidget* sShape3; // target time mark
    ShapeWidget* sShape2; // elapsed time
    std::array<ShapeWidget*, 40> sPicture3{}; // 10..19 Best, 20..29 YourBest, 30..39 Pass

    // Drill area.
    QWidget* Keisan2BasePic;
    std::array<QLabel*, 2> Keisan2Lbl2{}; // operands
    std::array<QLabel*, 5> Keisan2Lbl3{}; // signs
    std::array<QLabel*, 2> Keisan2Lbl1{}; // answer boxes
    std::array<QLabel*, 2> Keisan2Lbl4{}; // correction boxes
    std::array<QLabel*, 1> Keisan2Lbl5{}; // the "+" prompt
    QLabel* Label1; // "正解は"
    StrokeWidget* Line1;

    // The ten-frame aid.
    std::array<QWidget*, 2> Picture1{};
    std::array<ShapeWidget*, 21> Shape1{};
    std::array<StrokeWidget*, 21> Line3{};
    std::array<QLabel*, 4> Label5{};
    QLabel* Label6; // arrow
    QLabel* Label7; // " n いどう"
    std::array<QLabel*, 2> Label8{};

    // The five-and-five aid.
    QWidget* Picture2;
    std::array<ShapeWidget*, 21> Shape2{};
    ShapeWidget* Shape3;
    std::array<QLabel*, 3> Label9{};

    // Overlay at the run's end.
    QWidget* sPicture2;
    QLabel* lblsss1; // "成績記録中"
    QLabel* lblsss2; // "時間切れ"

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The screen's other controls and its timers.
    QWidget* sPicture1; // the header strip
    QLabel* sLabel4;
    QLabel* sLabel6;
    QLabel* sLabel5;
    std::array<QLabel*, 6> sLabel16{};
    std::array<QLabel*, 3> sLabel17{};
    QLabel* Label2; // the key help
    StrokeWidget* Line2;
    QPushButton* Commandkakunin;

    std::unique_ptr<Timer> sTimer1; // run clock
    std::unique_ptr<Timer> sTimer2; // minutes since sign-in
    std::array<std::unique_ptr<Timer>, 2> Timer2;
    std::array<std::unique_ptr<Timer>, 2> Timer3;
    std::unique_ptr<Timer> Timer4;
    std::unique_ptr<Timer> Timer5;


    void buildHeader();
    void buildDrillArea();
    void buildMakeTenHint();
    void buildFiveFiveHint();
    void buildOverlay();
    void makeTimers();

    void showHeaderCounts();
    void setUpTimeBar();
    void showMinutesSinceSignIn();
    void showProblemsToGo();

    void resetHints();
    void prepareMakeTenHint();
    void prepareFiveFiveHint();
    void stopHintTimers();
    void makeTenFirstStage(int frame);
    void makeTenSecondStage(int frame);
    void fiveFiveFirstStage();
    void fiveFiveSecondStage();

    void perform(const DrillReaction& reaction);
    void showBoxes();
    void showCorrection(int correctAnswer);
    void play(Cue cue);

    static void setShown(std::initializer_list<QWidget*> widgets, bool shown);

    void sTimer1_Timer();
    void sTimer2_Timer();
    void hideRowSegments(int firstSegment, int count);

    AppContext& context_;
    SharedState& state_;
    DrillRun run_;
    std::uint32_t runStartTick_ = 0;
    double timeBarScale_ = 0; // the time bar's length per second
    MakeTenHintPlan makeTenPlan_;
};
