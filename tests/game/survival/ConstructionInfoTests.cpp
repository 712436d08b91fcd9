// The construction panel's cost entries and timer bar: missing amounts in 64 bits, the tick once
// complete, an unchanged amount doing nothing, and the time left.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/survival/interface/ConstructionInfo.h"

namespace {

class ConstructionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("Cost");
        item = go->AddComponent<ConstructionCostInfoItem>();
        item->resCntText = engine::Ref<engine::ui::Text>(
            engine::GameObject::Create("Count", go->GetTransform())->AddComponent<engine::ui::Text>());
        item->PurchaseOverIcon = engine::Ref<engine::GameObject>(engine::GameObject::Create("Tick", go->GetTransform()));
        item->findIcon = engine::Ref<engine::GameObject>(engine::GameObject::Create("Find", go->GetTransform()));
    }
    void TearDown() override { player_.reset(); }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-5f; t += 0.01f) player_->Tick(0.01f);
    }
    std::unique_ptr<engine::Player> player_;
    ConstructionCostInfoItem* item = nullptr;
};

TEST_F(ConstructionInfoTest, TheEntryShowsWhatIsMissingAndTicksWhenComplete) {
    struct Case {
        int64_t shown, required;
        const char* count;
        bool done;
    };
    const Case cases[] = {
        {40, 100, "60", false},
        {100, 100, "0", true},
        {150, 100, "0", true},
        {0, 5000000000LL, "5000000000", false},  // beyond 32 bits
        {4999999999LL, 5000000000LL, "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        item->Setup(101, c.shown, c.required);
        EXPECT_EQ(item->resCntText->text, c.count);
        EXPECT_EQ(item->Done(), c.done);
        EXPECT_EQ(item->findIcon->ActiveSelf(), !c.done);
        EXPECT_EQ(item->PurchaseOverIcon->ActiveSelf(), c.done);
        EXPECT_EQ(item->resCntText->GetGameObject()->ActiveSelf(), !c.done);
    }
}

TEST_F(ConstructionInfoTest, TheTickPopsInAndAnUnchangedAmountDoesNothing) {
    item->Setup(101, 40, 100);
    item->UpdateShown(100);
    EXPECT_FLOAT_EQ(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 0);
    Run(0.25f);
    EXPECT_NEAR(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 1, 1e-4f);
    item->UpdateShown(100);  // no second pop
    EXPECT_NEAR(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 1, 1e-4f);
}

TEST_F(ConstructionInfoTest, TheTimerBarReadsTheTimeLeft) {
    auto* go = engine::GameObject::Create("Progress");
    auto* bar = go->AddComponent<WrappedSlider>();
    bar->boundTransform = engine::GameObject::Create("Frame")->AddComponent<engine::ui::RectTransform>();
    bar->rectMask = engine::GameObject::Create("Mask")->AddComponent<engine::ui::RectTransform>();
    bar->progressText = engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>();
    auto* info = go->AddComponent<ConstructionProgressInfo>();
    info->slider = bar;
    struct Case {
        int64_t current, max;
        const char* text;
    };
    const Case cases[] = {
        {3475, 3600, "2m 5s"},
        {172800 - 86400, 172800, "1d"},
        {3600, 3600, "0s"},
        {4000, 3600, "0s"},  // past the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        info->SetValue(c.current, c.max);
        EXPECT_EQ(bar->progressText->text, c.text);
    }
}

}  // namespace
