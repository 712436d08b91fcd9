#pragma once
// Shared fixture for engine/core tests: a Player on a manual clock and a recording behaviour.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace coretest {

// Everything recorders saw, in order; "|" ends a frame.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

inline std::string Joined() {
    std::string out;
    for (auto& e : Events()) out += (out.empty() ? "" : " ") + e;
    return out;
}

// Logs each lifecycle call as "<id>.<Call>" and runs an optional hook after it.
class Recorder : public engine::Clonable<Recorder> {
public:
    std::string id;
    std::map<std::string, std::function<void(Recorder&)>> hooks;

    explicit Recorder(std::string id_ = "R") : id(std::move(id_)) {}

    void Awake() override { Hit("Awake"); }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void Update() override { Hit("Update"); }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Hit(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Hit(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Hit("Quit"); }

private:
    void Hit(const std::string& call) {
        Events().push_back(id + "." + call);
        auto it = hooks.find(call);
        if (it == hooks.end()) return;
        auto hook = it->second;  // a hook may remove itself
        hook(*this);
    }
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() {
        engine::Log::SetConsole(false);
        Events().clear();
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        // Fixed steps out of the way unless a test asks for them.
        engine::Time::SetFixedDeltaTime(1000.0f);
    }
    ~CoreTest() override {
        player.reset();
        engine::Log::SetConsole(true);
    }

    void Tick(float dt = 0.1f) {
        player->Tick(dt);
        Events().push_back("|");
    }

    static Recorder* Add(engine::GameObject* go, const std::string& id) { return go->AddComponent<Recorder>(id); }

    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
};

}  // namespace coretest
