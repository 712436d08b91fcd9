// Toggles alone and in a group: one on at a time, the last one kept on unless switching off is
// allowed, listeners told of every change, a destroyed toggle gone from its group.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::ui::Toggle;
using engine::ui::ToggleGroup;

// Builds a group with three toggles as children of its object, but leaves them out of the group
// itself: a toggle joins only when a test calls SetGroup. Tests press or set toggles, then compare
// the states with the log of notifications that the listeners write to `changes`.
class ToggleTest : public ::testing::Test {
protected:
    void SetUp() override {
        group = GameObject::Create("Group")->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            auto* t = GameObject::Create("T" + std::to_string(i), group->GetTransform())->AddComponent<Toggle>();
            // Logs the index and the new state, as in "0+" or "2-"; i is copied because the loop
            // moves on.
            t->onValueChanged.Add([this, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
            toggles.push_back(t);
        }
    }
    void TearDown() override { engine::DestroyImmediate(group->GetGameObject()); }
    std::vector<bool> States() const {
        std::vector<bool> out;
        for (auto* t : toggles) out.push_back(t->isOn());
        return out;
    }
    // As a member it exists before SetUp creates objects and outlasts TearDown.
    engine::Player player{std::make_shared<engine::ManualClock>()};
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
};

TEST_F(ToggleTest, WithoutAGroupAPressFlipsIt) {
    toggles[0]->OnClick();
    toggles[1]->OnClick();
    toggles[0]->OnClick();
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "1+", "0-"}));
}

TEST_F(ToggleTest, AGroupKeepsOneOnAndTheLastOneOnUnlessSwitchingOffIsAllowed) {
    for (const bool allowOff : {false, true}) {
        SCOPED_TRACE(allowOff);
        group->allowSwitchOff = allowOff;
        // The first round leaves toggle 2 on. Each toggle leaves the group before it is quietly
        // reset, so the group's rule plays no part.
        for (auto* t : toggles) {
            t->SetGroup(nullptr);
            t->SetIsOnWithoutNotify(false);
            t->SetGroup(group);
        }
        changes.clear();
        toggles[0]->OnClick();
        toggles[2]->OnClick();
        EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
        // The toggle giving way reports before the one pressed.
        EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
        toggles[2]->OnClick();  // the only one on
        EXPECT_EQ(toggles[2]->isOn(), !allowOff);
        EXPECT_EQ(group->AnyTogglesOn(), !allowOff);
    }
}

TEST_F(ToggleTest, JoiningOnTurnsTheOthersOffAndQuietSetsTellNobody) {
    toggles[0]->SetGroup(group);
    toggles[0]->SetIsOn(true);
    // Not yet in the group, so toggles 0 and 1 can both be on until the join.
    toggles[1]->SetIsOnWithoutNotify(true);
    changes.clear();
    toggles[1]->SetGroup(group);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(changes, std::vector<std::string>{"0-"});
    engine::DestroyImmediate(toggles[1]->GetGameObject());
    // The pointer dangles once its object is destroyed, and States() would read it.
    toggles.erase(toggles.begin() + 1);
    EXPECT_FALSE(group->AnyTogglesOn());
    // Toggle 0 remains, already off; toggle 2 never joined.
    EXPECT_EQ(group->Toggles().size(), 1u);
}

}  // namespace
