// Animal bubbles on the manual clock: one bubble per animal at a time, queued ones in order, each
// for its own duration; what a bubble shows (icon over options, a random option, no message).
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/rooms/ui/AnimalBubbleManager.h"

namespace {

class AnimalBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        manager = engine::GameObject::Create("Bubbles")->AddComponent<AnimalBubbleManager>();
        animal = engine::GameObject::Create("Animal")->GetTransform();
        animal->SetPosition({4, 0, 2});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) frames->Tick(0.1f);
    }
    std::string IconShown() const {
        AnimalTopBubbleItem* item = manager->Showing(animal);
        if (!item || !item->icon->GetGameObject()->ActiveSelf() || !item->icon->sprite) return "";
        return item->icon->sprite->name;
    }
    std::unique_ptr<engine::Player> frames;
    AnimalBubbleManager* manager = nullptr;
    engine::Transform* animal = nullptr;
};

TEST_F(AnimalBubbleTest, QueuedBubblesFollowOneAnotherEachForItsOwnDuration) {
    manager->ShowBubble(animal, BubbleData("a", "", 1, {}));
    manager->ShowBubble(animal, BubbleData("b", "", 2, {}));
    manager->ShowBubble(animal, BubbleData("c", "", 3, {}));
    // Which icon is up at each tenth of a second; the changes mark when each bubble began.
    std::vector<std::pair<int, std::string>> changes;
    std::string last;
    for (int tenth = 0; tenth <= 70; ++tenth) {
        std::string now = IconShown();
        if (now != last) changes.emplace_back(tenth, now);
        last = now;
        Frames(1);
    }
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].second, "a");
    EXPECT_EQ(changes[1].second, "b");
    EXPECT_EQ(changes[2].second, "c");
    EXPECT_EQ(changes[3].second, "");
    EXPECT_EQ(changes[0].first, 0);
    EXPECT_NEAR(changes[1].first, 10, 1);
    EXPECT_NEAR(changes[2].first, 30, 1);
    EXPECT_NEAR(changes[3].first, 60, 1);
    EXPECT_EQ(manager->Showing(animal), nullptr);
    // The shrunk bubbles wait for reuse under the manager; a new bubble takes one of them.
    EXPECT_FALSE(manager->freeItems.empty());
    AnimalTopBubbleItem* reused = manager->freeItems.front();
    manager->ShowBubble(animal, BubbleData("d", "", 1, {}));
    EXPECT_EQ(manager->Showing(animal), reused);
}

TEST_F(AnimalBubbleTest, WhatABubbleShows) {
    struct Case {
        BubbleData data;
        std::set<std::string> icons;  // any of these; empty: no icon
        bool message;
    };
    const std::vector<Case> cases = {
        {BubbleData("icon_a", "", 1, {"opt_1", "opt_2"}), {"icon_a"}, false},
        {BubbleData("", "", 1, {"opt_1", "opt_2", "opt_3"}), {"opt_1", "opt_2", "opt_3"}, false},
        {BubbleData("", "hello", 1, {}), {}, true},
        {BubbleData("", "", 1, {}), {}, false},
    };
    engine::Random::InitState(7);
    for (const auto& c : cases) {
        BubbleData data = c.data;
        data.Position = {0, 3, 0};
        manager->ShowBubble(animal, data);
        AnimalTopBubbleItem* item = manager->Showing(animal);
        ASSERT_NE(item, nullptr);
        std::string icon = IconShown();
        if (c.icons.empty()) {
            EXPECT_EQ(icon, "");
        } else {
            EXPECT_TRUE(c.icons.count(icon)) << icon;
        }
        EXPECT_EQ(item->msg->GetGameObject()->ActiveSelf(), c.message);
        if (c.message) { EXPECT_EQ(item->msg->text, "hello"); }
        EXPECT_NEAR(item->GetTransform()->Position().y, 3, 1e-4);
        EXPECT_NEAR(item->GetTransform()->Position().x, 4, 1e-4);
        // Ending the bubble early with nothing queued hides it.
        manager->ShowNext(animal);
        EXPECT_EQ(manager->Showing(animal), nullptr);
    }
}

TEST_F(AnimalBubbleTest, EachAnimalHasItsOwnQueue) {
    engine::Transform* other = engine::GameObject::Create("Other")->GetTransform();
    manager->ShowBubble(animal, BubbleData("a", "", 2, {}));
    manager->ShowBubble(other, BubbleData("b", "", 1, {}));
    manager->ShowBubble(animal, BubbleData("c", "", 1, {}));
    ASSERT_NE(manager->Showing(other), nullptr);
    EXPECT_EQ(IconShown(), "a");
    Frames(12);
    EXPECT_EQ(manager->Showing(other), nullptr);
    EXPECT_EQ(IconShown(), "a");
    Frames(10);
    EXPECT_EQ(IconShown(), "c");
}

TEST_F(AnimalBubbleTest, AnAnimalThatGoesTakesItsBubbleAndLeavesNothingStale) {
    manager->ShowBubble(animal, BubbleData("a", "", 5, {}));
    manager->ShowBubble(animal, BubbleData("b", "", 5, {}));
    engine::Transform* other = engine::GameObject::Create("Other")->GetTransform();
    manager->ShowBubble(other, BubbleData("c", "", 5, {}));
    manager->ShowBubble(other, BubbleData("d", "", 5, {}));
    // Forgotten before it goes: its bubble is kept for reuse, its queue dropped.
    AnimalTopBubbleItem* kept = manager->Showing(other);
    manager->Forget(other);
    EXPECT_EQ(manager->Showing(other), nullptr);
    EXPECT_EQ(manager->freeItems.back(), kept);
    EXPECT_FALSE(manager->queues.count(other));
    // A bubble gone with its animal's objects (destroyed under it): the next bubble for that
    // animal starts afresh instead of waiting behind the stale queue.
    engine::DestroyImmediate(manager->Showing(animal)->GetGameObject());
    EXPECT_EQ(manager->Showing(animal), nullptr);
    manager->ShowBubble(animal, BubbleData("e", "", 5, {}));
    ASSERT_NE(manager->Showing(animal), nullptr);
    EXPECT_EQ(manager->Showing(animal)->data.Icon, "e");
    EXPECT_EQ(manager->queues[animal].size(), 0u);
}

}  // namespace
