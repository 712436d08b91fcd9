// The head bubble on the manual clock: its distance scale, messages, states held or timed on real
// time, and the text's alignment.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Graphic.h"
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
    // The scale loses 0.026 per unit beyond the reference: 0.997 - 0.026 * (20 - 10) = 0.737. At
    // 48 that leaves 0.997 - 0.988 = 0.009, and from there on the result is held at 0, since a
    // negative scale would turn the bubble inside out.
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

// Builds the bubble by hand instead of from a template: the bubble holds AnimRoot, which holds the
// text and the no-collect info, while the head it follows stands outside that tree. The references
// are filled in before Init, and the player that drives everything is made before the first
// object.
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
        // The time scale is global. A test here stops it, so it goes back to 1 whatever the test
        // did.
        engine::Time::SetTimeScale(1);
        player_.reset();
        engine::Log::SetConsole(true);
    }
    void Run(float seconds) {
        // The small margin absorbs float error in the summed steps. Without it a sum that lands
        // just under the goal would add one tick too many; Run(0.25f) is meant to be five.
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
    // The fade in is over by 0.25 s. At 2.25 s the state still reads Message, because it changes
    // to None only when the fade out has ended, which it has by 2.55 s.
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
    // The refusal comes before the text is written, so nothing old appears when the bubble is
    // activated later.
    EXPECT_TRUE(text->text.empty());
}

TEST_F(HeadTipBubbleTest, AStateStaysUntilHiddenOrItsRealTimeRunsOut) {
    // A duration of 0 means no time limit: after 10 s the state still holds, and only Hide ends
    // it. Hide fades as well, hence the short run before the state is checked.
    bubble->Show(301, HeadTipState::NoCollect, 0);
    Run(10);
    EXPECT_EQ(bubble->State(), HeadTipState::NoCollect);
    EXPECT_TRUE(bubble->Visible());
    bubble->Hide();
    Run(0.3f);
    EXPECT_EQ(bubble->State(), HeadTipState::None);

    // Timed on real time: a paused game still takes it away after 3 s.
    bubble->Show(301, HeadTipState::StorageFull, 3);
    // With the scale at 0 game time stands still while the ticks still pass real time. 2.9 s go by
    // paused, and the next 0.4 s cover both the end of the 3 s and the fade.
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
    // The second text replaces the first while that is still up, and the alignment is worked out
    // again inside Show, with no tick between.
    bubble->Show("two\nlines");
    EXPECT_EQ(text->alignment, engine::ui::TextAnchor::MiddleLeft);
}

// The emoji: its face and hold time by kind, the rise and fade in, the hold, the sinking fade out;
// a second request while it is up changes the face only.
TEST_F(HeadTipBubbleTest, TheEmojiPicksItsFaceHoldsAndSinks) {
    auto* go = engine::GameObject::Create("Emoji");
    auto* emoji = go->AddComponent<HeadTipEmoji>();
    auto* face = engine::GameObject::Create("Face", go->GetTransform());
    auto* rect = face->AddComponent<engine::ui::RectTransform>();
    emoji->showEmoji = engine::Ref<engine::ui::Image>(face->AddComponent<engine::ui::Image>());
    auto sprites = [](const char* prefix, int n) {
        HeadTipEmoji::Sprites out;
        for (int i = 0; i < n; ++i) {
            out.push_back(std::make_shared<engine::ui::Sprite>());
            out.back()->name = prefix + std::to_string(i);
        }
        return out;
    };
    emoji->emojis = sprites("hi", 2);
    emoji->workEmojis = sprites("work", 3);
    // Four faces have indices 0 to 3, so a draw of 4 has no sprite of its own. That is why Win
    // accepts fish3 and fish0.
    emoji->fishResultEmojis = sprites("fish", 4);  // a drawn success face 4 falls back to face 0
    struct Case {
        EmojiType type;
        float hold;
        // The face is drawn from several, so a case lists each acceptable name and the test looks
        // the shown one up in the list.
        std::vector<std::string> faces;
    };
    const Case cases[] = {
        {EmojiType::Win, 1, {"fish3", "fish0"}},
        {EmojiType::Fail, 1, {"fish0", "fish1"}},
        {EmojiType::Random, 3, {"work0", "work1", "work2"}},
        {EmojiType::SayHi, 3, {"hi0", "hi1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        emoji->Show(c.type);
        EXPECT_TRUE(emoji->showing);
        EXPECT_EQ(emoji->holdTime, c.hold);
        const std::string shown = emoji->showEmoji->sprite->name;
        EXPECT_NE(std::find(c.faces.begin(), c.faces.end(), shown), c.faces.end()) << shown;
        // Show itself sets the face fully transparent; the fade in starts with the ticks that
        // follow.
        EXPECT_EQ(emoji->showEmoji->color.a, 0.0f);
        Run(1.05f);  // faded in and risen
        EXPECT_NEAR(emoji->showEmoji->color.a, 1.0f, 1e-3f);
        EXPECT_NEAR(rect->anchoredPosition.y, 100.0f, 1e-3f);
        Run(c.hold + 0.05f);
        // `showing` drops when the hold ends, before the fade out is finished. For a hold of 1 s
        // that is checked at about 2.1 s, and the face object goes inactive within the next 0.65
        // s.
        EXPECT_FALSE(emoji->showing);  // fading out
        Run(0.65f);
        EXPECT_FALSE(face->ActiveSelf());
        // Back at height 0, so the next case in the loop rises from the same place.
        EXPECT_NEAR(rect->anchoredPosition.y, 0.0f, 1e-3f);
    }
    // A second request while one is up: the face changes, the rise goes on.
    emoji->Show(EmojiType::Random);
    Run(0.5f);
    // Taken halfway through the rise, where a restart would show: Show on an idle emoji sets alpha
    // to 0, so an equal value proves that the running fade was left alone.
    const float alpha = emoji->showEmoji->color.a;
    emoji->Show(EmojiType::SayHi);
    EXPECT_EQ(emoji->showEmoji->color.a, alpha);
    // rfind with position 0 finds the prefix only at the very start, so this accepts either of the
    // two greeting faces.
    EXPECT_EQ(emoji->showEmoji->sprite->name.rfind("hi", 0), 0u);
    engine::DestroyImmediate(go);
}

}  // namespace
