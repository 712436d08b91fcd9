#pragma once
// Shared pieces of the observable tests: a world on a manual clock and a call recorder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/observables/PropertyObserver.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"

namespace obstest {

// Records listener calls as texts, in order.
struct Calls {
    std::vector<std::string> seen;
    void Hit(std::string s) { seen.push_back(std::move(s)); }
    std::string Joined() const {
        std::string out;
        for (auto& s : seen) out += (out.empty() ? "" : " ") + s;
        return out;
    }
    void Clear() { seen.clear(); }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
    }
    void TearDown() override {
        // A failed test must not leave the process-wide gate collecting.
        while (Vantor::Observables::Runtime::PropertyObserver::IsSuppressed())
            Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
        player.reset();
    }
    std::shared_ptr<engine::ManualClock> clock;
    std::unique_ptr<engine::Player> player;
};

}  // namespace obstest
