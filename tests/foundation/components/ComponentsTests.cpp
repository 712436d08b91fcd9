/*
 * Tests of the game-side interface parts: the masked slider, short number texts, the resource
 * counter and the items that fly to it. The fixture answers questions about owned amounts from its
 * own map, so a test sets a total there and then asks the counter to catch up. Time moves through
 * Player::Tick alone, which makes tweens and flights repeatable. Played sounds and collect targets
 * live in global registries that are emptied before each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <unordered_map>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "game/items/ui/CollectItems.h"
#include "game/items/ResourceUIUpdater.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/CompactNumber.h"
#include "game/items/ItemStorageAccess.h"
#include "game/kit/AudioController.h"
#include "game/kit/ViewCameraManager.h"

namespace {

class ComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The lambda holds this fixture, so TearDown must take it out again before the map is
        // gone. A key that is not in the map counts as zero owned.
        ItemStorageAccess::SetTotalCountSource([this](int32_t key) {
            auto it = owned_.find(key);
            return it == owned_.end() ? int64_t(0) : it->second;
        });
        // The list is shared by the whole process; sounds left by an earlier test would upset the
        // counts and positions checked here.
        AudioController::Instance().played.clear();
        CollectTargetRegistry::Clear();
    }
    void TearDown() override {
        player_.reset();
        ItemStorageAccess::SetTotalCountSource(nullptr);
    }
    engine::ui::RectTransform* Rect(const char* name, engine::Vector2 size) {
        auto* r = engine::ui::RectTransform::Of(engine::GameObject::Create(name));
        r->sizeDelta = size;
        return r;
    }
    ResourceUIUpdater* MakeCounter(bool hideWhenEmpty) {
        auto* go = engine::GameObject::Create("Counter");
        // Kept inactive while the parts are attached, so that code run on activation does not meet
        // a missing text or icon. The caller gets it inactive and must switch it on.
        go->SetActive(false);
        auto* c = go->AddComponent<ResourceUIUpdater>();
        c->currencyText = engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>();
        c->currencyIcon = engine::GameObject::Create("Icon", go->GetTransform())->AddComponent<engine::ui::Image>();
        c->HideWhenEmpty = hideWhenEmpty;
        return c;
    }

    std::unique_ptr<engine::Player> player_;
    // Owned amount by item key, in 64 bits because the tests go past the 32-bit range.
    std::unordered_map<int32_t, int64_t> owned_;
};

}  // namespace

TEST_F(ComponentsTest, WrappedSliderMasks) {
    auto* slider = engine::GameObject::Create("Slider")->AddComponent<WrappedSlider>();
    slider->boundTransform = Rect("Frame", {40, 200});
    slider->rectMask = Rect("Mask", {40, 200});
    slider->sliderType = SliderDirection::Vertical;
    // A vertical slider scales the height alone: 200 * 0.25 = 50, with the width left at 40.
    slider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(slider->rectMask->sizeDelta.x, 40.0f);
    EXPECT_FLOAT_EQ(slider->rectMask->sizeDelta.y, 50.0f);
    // 200 * 1.5 = 300, so the mask grows past its frame.
    slider->SetValue(1.5f);  // not clamped
    EXPECT_FLOAT_EQ(slider->rectMask->sizeDelta.y, 300.0f);
    // The length is still that of the frame, not of the mask that was just stretched.
    EXPECT_FLOAT_EQ(slider->Length(), 200.0f);

    // Background within 0.01 of the frame: the frame stays and is the full size.
    auto* h = engine::GameObject::Create("H")->AddComponent<WrappedSlider>();
    // The widths differ by 0.005, which is inside the tolerance, so 299.995 is kept instead of
    // 300.
    h->boundTransform = Rect("Frame", {299.995f, 20});
    h->bgRect = Rect("Bg", {300, 20});
    h->rectMask = Rect("Mask", {0, 20});
    h->Init();
    EXPECT_FLOAT_EQ(h->fullSize().x, 299.995f);
    h->bgRect->sizeDelta = {320, 20};
    // Writing sizeDelta is a plain assignment, so the change is announced by hand. A difference of
    // 20 is well over the tolerance, and this time the frame takes the background's size.
    engine::ui::LayoutGroups::NotifyRectChanged(h->GetGameObject());
    EXPECT_FLOAT_EQ(h->fullSize().x, 320.0f);
    EXPECT_FLOAT_EQ(h->boundTransform->sizeDelta.x, 320.0f);
    h->SetLength(100);
    EXPECT_FLOAT_EQ(h->bgRect->sizeDelta.x, 100.0f);
}

TEST_F(ComponentsTest, CompactNumbers) {
    EXPECT_EQ(CompactNumber::Format(0), "0");
    // Four digits are still written in full; the suffix shows from the larger values. It is lower
    // case here, unlike in the resource counter.
    EXPECT_EQ(CompactNumber::Format(9999), "9999");
    EXPECT_EQ(CompactNumber::Format(-5), "-5");
    EXPECT_EQ(CompactNumber::Format(12345), "12.3k");
    EXPECT_EQ(CompactNumber::Format(3000000000LL), "3b");
}

TEST_F(ComponentsTest, ResourceCounterShowsAnimatesAndHides) {
    owned_[101] = 0;
    auto* c = MakeCounter(true);
    c->GetGameObject()->SetActive(true);
    c->Bind(101, 0);
    EXPECT_FALSE(c->GetGameObject()->ActiveSelf());  // empty and hidden
    EXPECT_EQ(c->Item->id(), 1);
    EXPECT_EQ(c->Item->type(), 1);
    // The count must already be 5 for the next call to have nothing to animate; the counter is
    // then visible without a single tick.
    c->SetCount(5);
    c->AnimateTo(5);  // the current count: done at once
    EXPECT_TRUE(c->GetGameObject()->ActiveSelf());

    // The compact format: three significant digits, cut, with K, M or B.
    const std::pair<int64_t, const char*> shown[] = {{12345, "12.3K"}, {9999, "9999"}, {123456, "123K"}, {1500000, "1.5M"}};
    for (const auto& [count, text] : shown) {
        c->ShowCount(count);
        EXPECT_EQ(c->currencyText->text, text) << count;
    }
    c->SetCount(3000000000LL);
    EXPECT_EQ(c->Item->count(), 3000000000LL);

    // A run to a new amount: the text catches up through the tween; the waiting action runs once.
    int done = 0;
    // The total is raised before the call, since the counter reads its target from the source. Its
    // item holds the new amount at once, while the text follows over time.
    owned_[101] = 3000000100LL;
    c->CaptureAndWait([&done] { ++done; });
    EXPECT_EQ(c->Item->count(), 3000000100LL);
    // 40 ticks of 0.02 make 0.8 seconds, enough for the run to end. Both amounts read "3B", so it
    // is the finished action that proves the end.
    for (int i = 0; i < 40; ++i) player_->Tick(0.02f);
    EXPECT_EQ(c->currencyText->text, "3B");
    EXPECT_EQ(done, 1);
    // Switched off mid-run: the run jumps to its end and its actions run.
    owned_[101] = 50;
    c->CaptureAndWait([&done] { ++done; });
    // No tick comes between the start and this line, so the final text and the action can only
    // come from switching off.
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(c->currencyText->text, "50");
    // The counter is inactive by now and is still found under its key.
    EXPECT_EQ(CollectTargetRegistry::Find(101), c);
    c->landingPoint = engine::Vector3(1, 2, 3);
    EXPECT_EQ(c->LandingPosition(), engine::Vector3(1, 2, 3));
}

TEST_F(ComponentsTest, CollectItemsSoundsEaseAndFacing) {
    CollectItemLevel::PlayCollectSound(101);
    CollectItemLevel::PlayCollectSound(201);
    const auto& played = AudioController::Instance().played;
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].name, "CoinCollect");
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_EQ(played[1].name, "ItemDropPlop");
    EXPECT_FLOAT_EQ(played[1].volume, 1.0f);

    auto* go = engine::GameObject::Create("Fly");
    auto* item = go->AddComponent<CollectItemLevel>();
    item->render = go->AddComponent<engine::SpriteRenderer>();
    auto request = std::make_shared<CollectRequest>();
    request->Item.set_id(2);
    request->Item.set_type(1);
    item->SetItem(request);
    ASSERT_NE(item->render->sprite, nullptr);
    bool landed = false;
    // Start and target are given as functions, not as fixed points. The landing action is called
    // when the flight ends.
    item->Fly([] { return engine::Vector3(0, 0, 5); }, [] { return engine::Vector3(3, 4, 1); }, 0, 0,
              [&landed] { landed = true; });
    // Before any tick the item already stands at the start's x and y, but with the target's z: 1
    // and not 5.
    EXPECT_EQ(go->GetTransform()->Position(), engine::Vector3(0, 0, 1));
    // 60 ticks of 1/30 make two seconds, longer than the flight.
    for (int i = 0; i < 60; ++i) player_->Tick(1.0f / 30);
    EXPECT_TRUE(landed);
    EXPECT_FALSE(go->ActiveSelf());  // finished: back to its pool
    EXPECT_EQ(AudioController::Instance().played.back().name, "ItemDropPlop");
    EXPECT_NEAR(go->GetTransform()->Position().y, 4.0f, 1e-4);

    auto* camGo = engine::GameObject::Create("GameCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    // The camera looks down by 45 degrees and is turned by 90. The model must take the turn alone:
    // its forward points along x with no slope in y.
    camGo->GetTransform()->SetRotation(engine::Quaternion::Euler(engine::Vector3(45, 90, 0)));
    camGo->AddComponent<ViewCameraManager>()->Register(CameraTag::Game, cam);
    auto* modelGo = engine::GameObject::Create("Model");
    // Inactive until FaceCamera is set, so the flag is already there when the component is
    // enabled. The camera has to be registered before that too.
    modelGo->SetActive(false);
    modelGo->AddComponent<BaseCollectItem3d>()->FaceCamera = true;
    modelGo->SetActive(true);
    const engine::Vector3 f = modelGo->GetTransform()->Forward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4);
    EXPECT_NEAR(f.y, 0.0f, 1e-4);
}

TEST_F(ComponentsTest, FlightEaseFollowsItsDirection) {
    // The path's height is linear in the eased time: a quarter of the way up at half time when
    // rising (ease in), three quarters when falling (ease out).
    struct Case {
        // Both directions come to 1: rising gives 0 + 4 * 0.25, falling gives 4 - 4 * 0.75.
        float fromY, toY, expectedAtHalf;
    } cases[] = {{0, 4, 1.0f}, {4, 0, 1.0f}};
    for (const auto& c : cases) {
        auto* go = engine::GameObject::Create("Fly");
        auto* item = go->AddComponent<CollectItemLevel>();
        // The functions copy the case, so a flight still under way in the next turn does not lean
        // on the loop variable.
        item->Fly([c] { return engine::Vector3(0, c.fromY, 0); }, [c] { return engine::Vector3(0, c.toY, 0); }, 0, 0, nullptr);
        const float half = item->FlyTime() / 2;
        // A tick of no length lets the sequence begin, so the whole of the next one counts towards
        // the flight.
        player_->Tick(0.0f);  // the sequence starts
        player_->Tick(half);
        EXPECT_NEAR(go->GetTransform()->Position().y, c.expectedAtHalf, 0.05f) << c.fromY << " -> " << c.toY;
    }
}
