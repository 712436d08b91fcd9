#pragma once
// Plays a script's steps on the frame loop: one step at a time, called once after each frame,
// a line as each starts and as it ends, its time limit in the clock's seconds, the interface
// tree and picture of its last frame with --ui-dump; then a summary table.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "apps/client/Script.h"
#include "apps/client/Steps.h"

namespace client {

struct StepOutcome {
    std::string label;
    std::string result = "not run";  // "ok", "FAILED", "skipped"
    bool optional = false;           // the script lets the run pass without it
    double gameSeconds = 0, realSeconds = 0;
    int64_t frames = 0;          // the player loop's frames while it ran (a road's own included)
    double allocsPerFrame = 0;   // the main thread's allocations per frame
    std::string detail;  // what a pass showed, or why it failed or was skipped
};

class Runner {
public:
    Runner(std::vector<ScriptStep> steps, const SandboxControl* control);

    // Where each step's interface tree goes (DIR/<step>.txt); empty: nowhere.
    std::filesystem::path uiDump;

    // Real seconds a step may take at least before its time limit fails it: on the manual clock
    // (--fast) game time runs far ahead of the servers' threads on a busy machine.
    double minRealSeconds = 0;

    // Runs the current step once (after the frame).
    void Frame();
    // Plays the leading "sandbox_fault" steps at once (each ends in its first frame).
    void StartSandboxFaults();
    bool Done() const { return current_ >= steps_.size() || failed_; }
    bool Failed() const { return failed_; }
    // "step 2 (expect, line 3) failed: <reason>".
    const std::string& FailedStep() const { return failedStep_; }
    // The steps skipped that the script does not mark optional: "step 3 (guide, line 4), ...";
    // empty when none.
    std::string SkippedSteps() const;
    // The first step not yet ended and how many follow it: "step 12 (gift, line 14) and the 50
    // after it"; empty when the run is done.
    std::string Unfinished() const;
    const std::vector<StepOutcome>& Outcomes() const { return outcomes_; }

    // The summary table of `outcomes` with the run's frames and times, and the bytes each
    // transport moved.
    static void PrintSummary(const std::vector<StepOutcome>& outcomes, int64_t frames, double gameSeconds,
                             double realSeconds, bool fast);

private:
    std::string Prefix() const;
    // While configuration models download: a line each time the count left changes.
    void ShowProgress();

    std::vector<ScriptStep> steps_;
    const SandboxControl* control_;
    std::vector<StepOutcome> outcomes_;
    size_t current_ = 0;
    bool started_ = false, failed_ = false;
    std::string failedStep_;
    StepRun run_;
    std::chrono::steady_clock::time_point realStart_;
    int64_t frameStart_ = 0;
    uint64_t allocStart_ = 0;
    size_t shownPending_ = 0;
    std::set<std::string> dumped_;
};

}  // namespace client
