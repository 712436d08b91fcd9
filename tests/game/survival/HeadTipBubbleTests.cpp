// The head bubble on the manual clock: its distance scale, messages, states held or timed on real
// time, and the text's alignment.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/survival/ui/HeadTipBubble.h"

namespace {

TEST(HeadTipBubbleScale, ShrinksWithDistanceAndNeverMirrors) {
    struct Case {
        float d, reference, scale;
    };
    const Case cases[] = {
        {10, 10, 0.997f},   // at the reference
        {20, 10, 0.737f},   // 10 beyond
        {0, 10, 1.257f},    // nearer grows
        {48, 10, 0.009f},   // just above 0
        {60, 10, 0.0f},     // would be -0.303
        {1e6f, 10, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(HeadTipBubble::DistanceScale(c.d, c.reference), c.scale, 1e-4f);
    }
}

class HeadTipBubbleTest : public ::testing::Test {
protected:
    HeadTipBubbleTest() {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* go = engine::GameObject::Create("HeadTipBubble");
        bubble = go->AddComponent<HeadTipBubble>();
        auto* anim = engine::GameObject::Create("AnimRoot");
        anim->GetTransform()->SetParent(go->GetTransform());
        group = anim->AddComponent<engine::ui::CanvasGroup>();
        bubble->animRootCanvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
        auto* textGo = engine::GameObject::Create("Text");
        textGo->GetTransform()->SetParent(anim->GetTransform());
        text = textGo->AddComponent<engine::ui::Text>();
        bubble->textRoot = engine::Ref<engine::GameObject>(textGo);
        bubble->text = engine::Ref<engine::ui::Text>(text);
        auto* noCollect = engine::GameObject::Create("NoCollect");
        noCollect->GetTransform()->SetParent(anim->GetTransform());
        bubble->bubbleNoCollectInfo = engine::Ref<HeadTipNoCollectInfo>(noCollect->AddComponent<HeadTipNoCollectInfo>());
        target = engine::GameObject::Create("Head")->GetTransform();
        bubble->Init(target);
    }
    ~HeadTipBubbleTest() override {
        engine::Time::SetTimeScale(1);
        player_.reset();
        engine::Log::SetConsole(true);
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) player_->Tick(0.05f);
    }

    std::unique_ptr<engine::Player> player_;
    HeadTipBubble* bubble = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::Text* text = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(HeadTipBubbleTest, AMessageFadesInHoldsAndFadesOut) {
    bubble->Show(std::string());
    EXPECT_EQ(bubble->State(), HeadTipState::None);
    EXPECT_FALSE(bubble->Visible());

    bubble->Show("Hello");
    EXPECT_EQ(bubble->State(), HeadTipState::Message);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_TRUE(bubble->textRoot->ActiveSelf());
    EXPECT_FALSE(bubble->bubbleNoCollectInfo->GetGameObject()->ActiveSelf());
    Run(0.25f);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    Run(2.0f);
    EXPECT_EQ(bubble->State(), HeadTipState::Message);  // fading out
    Run(0.3f);
    EXPECT_EQ(bubble->State(), HeadTipState::None);
    EXPECT_FALSE(bubble->Visible());
}

TEST_F(HeadTipBubbleTest, AnInactiveBubbleShowsNoMessage) {
    bubble->GetGameObject()->SetActive(false);
    bubble->Show("Hello");
    EXPECT_EQ(bubble->State(), HeadTipState::None);
    EXPECT_TRUE(text->text.empty());
}

TEST_F(HeadTipBubbleTest, AStateStaysUntilHiddenOrItsRealTimeRunsOut) {
    bubble->Show(301, HeadTipState::NoCollect, 0);
    Run(10);
    EXPECT_EQ(bubble->State(), HeadTipState::NoCollect);
    EXPECT_TRUE(bubble->Visible());
    bubble->Hide();
    Run(0.3f);
    EXPECT_EQ(bubble->State(), HeadTipState::None);

    // Timed on real time: a paused game still takes it away after 3 s.
    bubble->Show(301, HeadTipState::StorageFull, 3);
    engine::Time::SetTimeScale(0);
    Run(2.9f);
    EXPECT_EQ(bubble->State(), HeadTipState::StorageFull);
    engine::Time::SetTimeScale(1);
    Run(0.4f);
    EXPECT_EQ(bubble->State(), HeadTipState::None);
}

TEST_F(HeadTipBubbleTest, OneLineIsCentredTwoAreLeftAligned) {
    bubble->Show("one line");
    EXPECT_EQ(text->alignment, engine::ui::TextAnchor::MiddleCenter);
    bubble->Show("two\nlines");
    EXPECT_EQ(text->alignment, engine::ui::TextAnchor::MiddleLeft);
}

}  // namespace
