#pragma once
// The guides of the game's modules: which guide is finished (the player's "guideState") and how
// far one has come (its "guideProgress"), and the start of a guide's step. Least form: a step is
// shown through `ShowStep` when the guide views wire it, else it ends at once; either way the
// step is kept in `Shown` for tests and dumps.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Core::Model::ModuleGuide {
struct ModuleGuideDataBundle;
}

class GuideKit {
public:
    // The player's guide record (`guideState`, `guideProgress`).
    static std::shared_ptr<::Core::Model::ModuleGuide::ModuleGuideDataBundle> GetData();
    // Its `guideState` entry is above 0.
    static bool IsFinished(int32_t guideId);
    // The saved step of a guide, 0 when it has none.
    static int32_t Progress(int32_t guideId);
};

class ModuleGuides {
public:
    using Done = std::function<void()>;
    // Shows one step of a guide and calls `done` when it ends; unset, a step ends at once.
    static inline std::function<void(int32_t guideId, int32_t step, Done done)> ShowStep;
    // The steps started, in order: (guide id, step).
    static inline std::vector<std::pair<int32_t, int32_t>> Shown;

    // Starts or continues a guide at `step`: step 1 only while the guide's start conditions hold
    // (none configured: they hold), a later step only right after the saved progress; never for
    // a finished guide, nor while another guide is started and not finished. `callback` runs
    // when the step ends. Returns whether the step ran.
    static bool TryShow(int32_t guideId, int32_t step, Done callback = nullptr);
    // The guide whose step is showing, 0 when none.
    static int32_t Running() { return running_; }
    static void Reset();

private:
    static inline int32_t running_ = 0;
};
