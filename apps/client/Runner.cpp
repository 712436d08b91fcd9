/*
 * Plays a list of script steps by running the current one once per Frame() call until it passes,
 * is skipped or fails. A pass or a skip moves the index on and clears started_, so the next call
 * sets up fresh state for the following step. A failure leaves the index where it is and sets
 * failed_, after which Done() holds and further calls do nothing. What each step did is kept in a
 * list parallel to the steps, and the messages and the summary are built from such outcomes.
 */
#include "apps/client/Runner.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "apps/client/Allocations.h"
#include "data/configurator/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/net/TrafficStats.h"
#include "engine/ui/InterfacePicture.h"

namespace client {

namespace {

// Writes one line for the object and then recurses into its children in order, each level indented
// two more spaces. Inactive objects are kept and marked.
void DumpTree(std::ostream& out, engine::GameObject* object, int depth) {
    out << std::string(size_t(depth) * 2, ' ') << object->Name();
    std::string types;
    for (auto* component : object->GetComponents<engine::Component>())
        types += (types.empty() ? "" : ", ") + component->TypeName();
    out << " [" << types << "]" << (object->ActiveSelf() ? "" : " (inactive)") << "\n";
    auto* t = object->GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) DumpTree(out, t->GetChild(i)->GetGameObject(), depth + 1);
}

void DumpInterface(const std::filesystem::path& file) {
    std::ofstream out(file);
    std::vector<engine::Scene*> scenes{&engine::SceneManager::DontDestroyOnLoadScene()};
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) scenes.push_back(&engine::SceneManager::GetSceneAt(i));
    for (auto* scene : scenes) {
        out << "scene " << scene->Name() << "\n";
        for (auto* root : scene->GetRootGameObjects()) DumpTree(out, root, 1);
    }
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

}  // namespace

Runner::Runner(std::vector<ScriptStep> steps, const SandboxControl* control)
    : steps_(std::move(steps)), control_(control) {
    // Both lists share one index. Labels are copied up front, so steps the run never reaches still
    // have a row, with the result "not run".
    outcomes_.resize(steps_.size());
    for (size_t i = 0; i < steps_.size(); ++i) {
        outcomes_[i].label = steps_[i].label;
        outcomes_[i].optional = steps_[i].optional;
    }
}

void Runner::StartSandboxFaults() {
    // Stops at the first step of another kind, so only an unbroken row at the head of the script
    // is played here. With started_ set, a step is already under way and belongs to the frame
    // loop.
    while (!Done() && !started_ && steps_[current_].def && steps_[current_].def->name == "sandbox_fault") {
        const size_t at = current_;
        Frame();
        // A failed step leaves current_ in place as well, so the loop also ends on a failure.
        if (current_ == at) break;  // still running: the frame loop goes on with it
    }
}

void Runner::Frame() {
    if (Done()) return;
    ScriptStep& step = steps_[current_];
    // The first call for a step resets the run state and takes the starting points of both clocks,
    // the frame count and the allocation count. The step's own frame number goes up only from the
    // second call on.
    if (!started_) {
        started_ = true;
        run_ = StepRun();
        run_.startedAt_ = engine::Time::RealtimeSinceStartup();
        run_.control_ = control_;
        realStart_ = std::chrono::steady_clock::now();
        frameStart_ = engine::Time::FrameCount();
        std::printf("%s ...\n", Prefix().c_str());
        std::fflush(stdout);
        allocStart_ = ThreadAllocations();  // the step's frames, not its announcement
    } else {
        ++run_.frame_;
    }
    StepResult result;
    // An exception derived from std::exception becomes an ordinary failure of this step, so it
    // gets an outcome and a reason instead of unwinding through the frame loop.
    try {
        result = step.run(run_);
    } catch (const std::exception& e) {
        result = run_.Fail(std::string("stopped by an error: ") + e.what());
    }
    // Checked after the step has run and only while it is still running, so a step that finishes
    // on the frame it passes its limit keeps its result. Both clocks must agree: with a limit of
    // 10 and minRealSeconds 5, a step at 12 game seconds after 1 real second goes on.
    if (result == StepResult::Running && run_.Elapsed() > step.limit &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count() >= minRealSeconds)
        result = run_.Fail("no result within " + Seconds(step.limit) + " s");
    ShowProgress();
    if (result == StepResult::Running) return;
    StepOutcome& outcome = outcomes_[current_];
    outcome.frames = engine::Time::FrameCount() - frameStart_;
    // A step that ends within its first call has 0 frames, and the lower bound of 1 keeps the
    // division defined. 600 allocations over 300 frames give 2.0.
    outcome.allocsPerFrame = double(ThreadAllocations() - allocStart_) / double(std::max<int64_t>(outcome.frames, 1));
    outcome.gameSeconds = run_.Elapsed();
    outcome.realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
    outcome.detail = run_.Detail();
    const bool passed = result == StepResult::Passed, skipped = result == StepResult::Skipped;
    // SkippedSteps and PrintSummary compare these exact words, so they must change together.
    outcome.result = passed ? "ok" : skipped ? "skipped" : "FAILED";
    std::string end = Prefix() + " ... " + outcome.result;
    // A skip shows its reason in place of the time. A pass reads like "ok 1.25 s (detail)" and a
    // failure like "FAILED 1.25 s: detail".
    if (skipped) end += (step.optional ? " (optional): " : ": ") + outcome.detail;
    else end += " " + Seconds(outcome.gameSeconds) + " s";
    if (!skipped && !outcome.detail.empty()) end += passed ? " (" + outcome.detail + ")" : ": " + outcome.detail;
    std::printf("%s\n", end.c_str());
    std::fflush(stdout);
    // Placed ahead of the failure's return, so the screen of a failed step is written too.
    if (!uiDump.empty()) {
        std::string name = step.def->name;
        // A step name can occur many times in a script: the first "act" gives act.txt, the next
        // act-2.txt, then act-3.txt, so no dump overwrites an earlier one from this run.
        for (int n = 2; dumped_.count(name); ++n) name = step.def->name + "-" + std::to_string(n);
        dumped_.insert(name);
        DumpInterface(uiDump / (name + ".txt"));
        engine::ui::WriteInterfacePng((uiDump / (name + ".png")).string());
    }
    if (!passed && !skipped) {
        failed_ = true;
        failedStep_ = "step " + std::to_string(current_ + 1) + " (" + step.def->name + ", line " +
                      std::to_string(step.line) + ") failed: " + outcome.detail;
        return;
    }
    ++current_;
    started_ = false;
}

std::string Runner::SkippedSteps() const {
    std::string steps;
    for (size_t i = 0; i < outcomes_.size(); ++i)
        if (outcomes_[i].result == "skipped" && !steps_[i].optional)
            steps += (steps.empty() ? "step " : ", step ") + std::to_string(i + 1) + " (" + steps_[i].def->name +
                     ", line " + std::to_string(steps_[i].line) + ")";
    return steps;
}

std::string Runner::Unfinished() const {
    if (Done()) return {};
    // Done() has returned above, so current_ is below the size and the subtraction cannot wrap.
    // For the 12th of 62 steps it is 62 - 11 - 1 = 50.
    const size_t after = steps_.size() - current_ - 1;
    return "step " + std::to_string(current_ + 1) + " (" + steps_[current_].def->name + ", line " +
           std::to_string(steps_[current_].line) + ")" +
           (after ? " and the " + std::to_string(after) + " after it" : std::string());
}

void Runner::ShowProgress() {
    // Called every frame, so the last count shown is remembered and an unchanged one prints
    // nothing. Reaching 0 is recorded silently.
    const size_t pending = ConfigManager::IsAllSyncDone() ? 0 : ConfigManager::PendingCount();
    if (pending == shownPending_) return;
    shownPending_ = pending;
    if (pending == 0) return;
    std::printf("  downloading: %zu configuration model(s) left, %.1f KiB received over http\n", pending,
                double(engine::TrafficStats::Received(engine::Transport::Http)) / 1024.0);
    std::fflush(stdout);
}

std::string Runner::Prefix() const {
    char buf[32];
    // The step number is padded to the digits of the total, which keeps the lines aligned: "[
    // 2/61]" above "[12/61]".
    const int width = int(std::to_string(steps_.size()).size());
    std::snprintf(buf, sizeof buf, "[%*zu/%zu]", width, current_ + 1, steps_.size());
    return std::string(buf) + " " + steps_[current_].label;
}

void Runner::PrintSummary(const std::vector<StepOutcome>& outcomes, int64_t frames, double gameSeconds,
                          double realSeconds, bool fast) {
    int passed = 0, skipped = 0;
    std::printf("\nsummary\n  %-3s %-34s %-8s %8s %8s %7s %9s\n", "#", "step", "result", "game s", "real s", "frames",
                "allocs/fr");
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const auto& o = outcomes[i];
        passed += o.result == "ok";
        skipped += o.result == "skipped";
        // Rows without a run leave their number columns blank, so they are not mistaken for steps
        // that took no time.
        const bool ran = o.result != "not run" && o.result != "skipped";
        char allocs[32] = "";
        // A few allocations over many frames stay visible (one in 300 frames: 0.003).
        if (ran)
            std::snprintf(allocs, sizeof allocs, o.allocsPerFrame > 0 && o.allocsPerFrame < 0.05 ? "%.3f" : "%.1f",
                          o.allocsPerFrame);
        if (o.result == "skipped")
            std::printf("  %-3zu %-34s %-8s %s%s\n", i + 1, o.label.c_str(), o.result.c_str(),
                        o.optional ? "(optional) " : "", o.detail.c_str());
        else
            std::printf("  %-3zu %-34s %-8s %8s %8s %7s %9s\n", i + 1, o.label.c_str(), o.result.c_str(),
                        ran ? Seconds(o.gameSeconds).c_str() : "", ran ? Seconds(o.realSeconds).c_str() : "",
                        ran ? std::to_string(o.frames).c_str() : "", allocs);
    }
    const std::string notRun = skipped ? ", " + std::to_string(skipped) + " skipped" : "";
    std::printf("  %d of %zu steps passed%s; %lld frames, %s s game time, %s s real time (%s)\n", passed,
                outcomes.size(), notRun.c_str(), static_cast<long long>(frames), Seconds(gameSeconds).c_str(),
                Seconds(realSeconds).c_str(), fast ? "--fast" : "real clock");
    std::printf("  bytes sent / received:");
    // Http ends the line and the others are followed by a comma, so it has to stay last in this
    // list.
    for (auto t : {engine::Transport::Udp, engine::Transport::WebSocket, engine::Transport::Http})
        std::printf(" %s %llu / %llu%s", engine::TrafficStats::Name(t),
                    static_cast<unsigned long long>(engine::TrafficStats::Sent(t)),
                    static_cast<unsigned long long>(engine::TrafficStats::Received(t)),
                    t == engine::Transport::Http ? "\n" : ",");
}

}  // namespace client
