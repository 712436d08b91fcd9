// The farm prompt's first-farm tutorial on the manual clock: the hand 1 s after a prompt whose
// tool is the next step, a press advancing the stored step only in turn, a quick close showing
// no hand.
#include <gtest/gtest.h>

#include <map>
#include <functional>
#include <memory>
#include <string>

#include "tests/ui/TapButton.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/UserStorage.h"
#include "engine/ui/Button.h"
#include "game/homeland/ui/FarmEnterDialog.h"
#include "game/homeland/ui/NoEnoughStarDialog.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Keys passed to the prompt as its tool. They also appear in the name of the icon, so 803 is
// looked up as ToolIcon_803 further down. The tutorial goes from seed bag to can to sickle, and
// the rod is a tool outside that order.
constexpr int32_t kSickle = 503, kSeedBag = 803, kCan = 903, kRod = 203;

// Runs the prompt on a manual clock, with the user storage replaced by a plain map. A test sets or
// reads the tutorial step in that map, opens a prompt for one tool, lets time pass with Run and
// looks at the hand, the step and the number of confirmations.
class FarmPromptTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The storage functions are static and shared by all tests. The replacements capture this
        // fixture, so the old ones are kept and put back before it is destroyed.
        savedGet_ = UserStorage::getInt;
        savedSet_ = UserStorage::setInt;
        // Looks the key up before reading it, so a missing key gives the caller's default and is
        // not created by the question.
        UserStorage::getInt = [this](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
        UserStorage::setInt = [this](const std::string& k, int32_t v) { ints[k] = v; };
        FarmEnterDialog::RegisterTemplate();
    }
    void TearDown() override {
        // Dialogs are closed first, while the replaced storage and the clock they may still use
        // are in place.
        DialogUtil::CloseAll();
        UserStorage::getInt = savedGet_;
        UserStorage::setInt = savedSet_;
        player_.reset();
        engine::Log::SetConsole(true);
    }
    FarmEnterDialog* Open(int32_t tool) {
        auto ctx = std::make_shared<FarmEnterContext>();
        ctx->elementId = 7;
        ctx->toolKey = tool;
        ctx->onConfirm = [this] { ++confirms; };
        auto* d = DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack);
        if (!d) return nullptr;
        EXPECT_NE(d->handClickAnim, nullptr);  // the template's own hand
        return d;
    }
    // Steps of 0.05 s. The small margin keeps rounding in the running sum from adding a step: 0.1
    // s gives two ticks, at 0 and 0.05, and the loop ends near 0.1.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) player_->Tick(0.05f);
    }
    // The stored step (the player's key prefix is empty here).
    int32_t Step() { return ints.count(kKey) ? ints[kKey] : 0; }
    const std::string kKey = "/first_farm_state";
    decltype(UserStorage::getInt) savedGet_;
    decltype(UserStorage::setInt) savedSet_;

    std::unique_ptr<engine::Player> player_;
    std::map<std::string, int32_t> ints;
    int confirms = 0;
};

TEST_F(FarmPromptTutorialTest, TheHandPointsAtTheNextStepsToolOnly) {
    struct Case {
        int32_t step, tool;
        bool hand;
    };
    // Steps 0, 1 and 2 wait for the seed bag, the can and the sickle in turn. Step 3 is past the
    // end, so even the sickle that was right at step 2 gets no hand.
    const Case cases[] = {
        {0, kSeedBag, true}, {0, kCan, false},    {1, kCan, true},  {1, kSeedBag, false},
        {2, kSickle, true},  {2, kRod, false},    {3, kSickle, false}, {3, kSeedBag, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " " + std::to_string(c.tool));
        ints[kKey] = c.step;
        FarmEnterDialog* d = Open(c.tool);
        ASSERT_NE(d, nullptr);
        // The two reads lie at 0.9 s and 1.1 s, on either side of the 1 s delay, so a hand that
        // comes too early fails as well as one that never comes.
        Run(0.9f);
        EXPECT_FALSE(d->handClickAnim->GetGameObject()->ActiveSelf());
        Run(0.2f);
        EXPECT_EQ(d->handClickAnim->GetGameObject()->ActiveSelf(), c.hand);
        d->Close();
        Run(0.1f);
    }
}

TEST_F(FarmPromptTutorialTest, APressAdvancesTheStepOnlyInTurn) {
    // The can belongs to step 1, but the stored step is still 0. The press is confirmed as usual
    // and only the tutorial stays where it is.
    FarmEnterDialog* d = Open(kCan);  // out of turn
    ASSERT_TRUE(TapButton(d->GetGameObject(), "ConfirmButton"));
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(confirms, 1);
    Run(0.1f);
    // From step 0 the first three presses lead to 1, 2 and 3. The second sickle finds the tutorial
    // finished and leaves it at 3.
    const int32_t order[] = {kSeedBag, kCan, kSickle, kSickle};
    const int32_t after[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(TapButton(Open(order[i])->GetGameObject(), "ConfirmButton"));
        Run(0.1f);
        EXPECT_EQ(Step(), after[i]);
    }
    // One press out of turn and four from the list: confirming does not depend on the tutorial.
    EXPECT_EQ(confirms, 5);
}

TEST_F(FarmPromptTutorialTest, APromptClosedWithinASecondNeverShowsTheHand) {
    FarmEnterDialog* d = Open(kSeedBag);
    // Closing may destroy the hand together with its dialog. The Ref can be tested for that later,
    // where a plain pointer would dangle.
    engine::Ref<HandClickAnim> hand(d->handClickAnim);
    Run(0.5f);
    d->Close();
    EXPECT_FALSE(d->HandHintPending());
    // Brings the total to 1.5 s, well past the moment when the hand would have appeared.
    Run(1.0f);
    if (hand) { EXPECT_FALSE(hand->GetGameObject()->ActiveSelf()); }
}

}  // namespace

namespace {

// The prompt's own behaviour: when a press closes it, leaving its group, the phone's cover and
// the icons it shows.
class FarmPromptTest : public FarmPromptTutorialTest {
protected:
    // Adds an event bus to the base set-up. It has to exist before a prompt is opened, as the
    // prompt reacts to the hide and exit events published on it.
    void SetUp() override {
        FarmPromptTutorialTest::SetUp();
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    }
    // Like Open, but with the seed, the icon name and the closing check left to the caller. An
    // empty check stands for none at all, which lets a press close the prompt.
    FarmEnterDialog* OpenWith(int32_t tool, int32_t seed, std::string icon = {}, std::function<bool()> canClose = {}) {
        auto ctx = std::make_shared<FarmEnterContext>();
        ctx->elementId = 7;
        ctx->toolKey = tool;
        ctx->seedKey = seed;
        ctx->toolIconName = std::move(icon);
        ctx->canClose = std::move(canClose);
        ctx->onConfirm = [this] { ++confirms; };
        return DialogUtil::ShowDialog<FarmEnterDialog>(ctx, DialogShowOption::kStack);
    }
    // Returns the first direct child whose name begins with the prefix, or null. Calling rfind
    // from position 0 matches only at the very start of the name. Inactive children are found too,
    // which the hidden seed icon relies on.
    static engine::GameObject* ChildStartingWith(FarmEnterDialog* d, const std::string& prefix) {
        engine::Transform* t = d->GetTransform();
        for (int i = 0; i < t->ChildCount(); ++i)
            if (t->GetChild(i)->GetGameObject()->Name().rfind(prefix, 0) == 0) return t->GetChild(i)->GetGameObject();
        return nullptr;
    }
    EngineEventBus* bus = nullptr;
};

TEST_F(FarmPromptTest, APressClosesThePromptUnlessTheContextKeepsItOpen) {
    struct Case {
        const char* name;
        std::function<bool()> canClose;
        bool open;
    };
    // The check decides only whether the prompt closes. The confirmation runs once in each row,
    // also where the prompt stays open.
    const Case cases[] = {
        {"no check", {}, false},
        {"allowed", [] { return true; }, false},
        {"kept open", [] { return false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        confirms = 0;
        FarmEnterDialog* d = OpenWith(kSickle, 0, {}, c.canClose);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(TapButton(d->GetGameObject(), "ConfirmButton"));
        EXPECT_EQ(confirms, 1);
        EXPECT_EQ(DialogUtil::IsDialogShowing<FarmEnterDialog>(), c.open);
        DialogUtil::CloseAll();
    }
}

TEST_F(FarmPromptTest, LeavingItsGroupClosesThePromptAndThePhoneHidesItsBackground) {
    FarmEnterDialog* d = OpenWith(kCan, 0);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->bg, nullptr);
    // The phone's cover takes away just the background. The prompt itself stays open, so the
    // second event can bring the background back.
    bus->Publish(EventFarmHide{true});
    EXPECT_FALSE(d->bg->ActiveSelf());
    bus->Publish(EventFarmHide{false});
    EXPECT_TRUE(d->bg->ActiveSelf());
    // The prompt was opened for element 7, so 8 must leave it alone and only the next event closes
    // it.
    bus->Publish(EventFarmExit{8});  // another group
    EXPECT_TRUE(DialogUtil::IsDialogShowing<FarmEnterDialog>());
    bus->Publish(EventFarmExit{7});
    EXPECT_FALSE(DialogUtil::IsDialogShowing<FarmEnterDialog>());
    // Closing because the player left must not count as a press.
    EXPECT_EQ(confirms, 0);
}

TEST_F(FarmPromptTest, OnlyASeedBagWithASeedShowsTheSeedAndANamedIconReplacesTheTool) {
    struct Case {
        int32_t tool, seed;
        std::string icon;
        std::string toolChild;
        bool seedShown;
    };
    // A seed shows only when both conditions hold: the second row has the bag without a seed, the
    // third a seed without the bag. In the last row the icon name takes the place of the key, so
    // the child is ToolIcon_icon_fish_up and not ToolIcon_203.
    const Case cases[] = {
        {kSeedBag, 1101, "", "ToolIcon_803", true},
        {kSeedBag, 0, "", "ToolIcon_803", false},
        {kCan, 1101, "", "ToolIcon_903", false},
        {kRod, 0, "icon_fish_up", "ToolIcon_icon_fish_up", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toolChild);
        FarmEnterDialog* d = OpenWith(c.tool, c.seed, c.icon);
        ASSERT_NE(d, nullptr);
        engine::GameObject* tool = ChildStartingWith(d, "ToolIcon_");
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->Name(), c.toolChild);
        engine::GameObject* seed = ChildStartingWith(d, "SeedIcon_");
        // The seed icon's object is there even when no seed is shown; it is merely inactive. Its
        // name is compared only in the row that shows it.
        ASSERT_NE(seed, nullptr);
        EXPECT_EQ(seed->ActiveSelf(), c.seedShown);
        if (c.seedShown) { EXPECT_EQ(seed->Name(), "SeedIcon_" + std::to_string(c.seed)); }
        DialogUtil::CloseAll();
    }
}

TEST_F(FarmPromptTest, TheStarNoticeClosesByItsButtonOrItsBackground) {
    NoEnoughStarDialog::RegisterTemplate();
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "close button");
        auto* d = DialogUtil::ShowDialog<NoEnoughStarDialog>(std::make_shared<FarmEnterContext>(), DialogShowOption::kStack);
        ASSERT_NE(d, nullptr);
        Run(0.05f);
        // Both buttons must be present in each round, because the next line calls one of them
        // through its pointer.
        ASSERT_TRUE(d->closeBtn && d->bgExitBtn);
        (background ? d->bgExitBtn : d->closeBtn)->onClick.Invoke();
        EXPECT_FALSE(DialogUtil::IsDialogShowing<NoEnoughStarDialog>());
        Run(0.05f);
    }
}

}  // namespace
