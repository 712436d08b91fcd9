/*
 * Keeps two lists of startup callbacks, one run before the first scene load and one after it, each
 * guarded by its own flag. Once a flag is set, further run calls do nothing until Rearm clears it.
 * Entries stay in their lists, so a rearmed run repeats them along with whatever was registered
 * since.
 */
#include "engine/core/RuntimeInit.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    std::function<void()> callback;
};
struct State {
    std::vector<Entry> entries;
    bool ran = false;
    std::vector<Entry> after;
    bool ranAfter = false;
};

void RunAll(const std::vector<Entry>& list) {
    // Runs from a copy, because a callback may register more entries and a growing vector would
    // move the one being run. Such late entries wait for a run after Rearm.
    std::vector<Entry> entries = list;
    for (auto& e : entries) {
        try {
            e.callback();
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}
State& S() {
    static State state;
    return state;
}
}  // namespace

void RuntimeInit::Register(std::string name, std::function<void()> callback) {
    if (!callback) return;
    S().entries.push_back({std::move(name), std::move(callback)});
}

void RuntimeInit::RunBeforeFirstSceneLoad() {
    State& s = S();
    if (s.ran) return;
    // Set before the callbacks run, so one that loads a scene itself doesn't start them again.
    s.ran = true;
    std::vector<Entry> entries = s.entries;
    for (auto& e : entries) {
        try {
            e.callback();
        } catch (const std::exception& ex) {
            Log::Exception(ex);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

bool RuntimeInit::HasRun() { return S().ran; }

void RuntimeInit::Rearm() {
    S().ran = false;
    S().ranAfter = false;
}

void RuntimeInit::RegisterAfterSceneLoad(std::string name, std::function<void()> callback) {
    if (!callback) return;
    S().after.push_back({std::move(name), std::move(callback)});
}

void RuntimeInit::RunAfterFirstSceneLoad() {
    State& s = S();
    if (s.ranAfter) return;
    s.ranAfter = true;
    RunAll(s.after);
}

}  // namespace engine
