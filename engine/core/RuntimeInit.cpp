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
};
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

void RuntimeInit::Rearm() { S().ran = false; }

}  // namespace engine
