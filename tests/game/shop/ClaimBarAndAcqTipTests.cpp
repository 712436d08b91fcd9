// The claim bar (the stamp at once by state, filled in over 0.3 s after a claim, a lock shown or
// not) and the acquisition tip (a title and one row per channel, rows reused).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ui/ResAcqDistributionTip.h"
#include "game/prosperity/ui/ClaimRewardFuncBar.h"
#include "game/items/ItemIcons.h"
#include "model/Resource.h"
#include "tests/game/shop/ShopFixture.h"

namespace shop_test {
namespace {

// Checks two separate components by wiring each one to hand-built objects and reading their public
// fields after a call. The claim bar fixture makes a mask and a mark and leaves the lock unset,
// and its tests move time forward with Frames, because a claim is animated. The tip fixture
// registers a row template, a config entry and a localized name, and its tests read the rows
// straight after Refresh without a tick. Both SetUp methods call ShopTest::SetUp first and then
// build their own objects.
class ClaimBarTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        auto* go = engine::GameObject::Create("ClaimBar");
        bar = go->AddComponent<ClaimRewardFuncBar>();
        auto* mask = engine::GameObject::Create("Mask", go->GetTransform());
        bar->claimedMask = engine::Ref<engine::ui::CanvasGroup>(mask->AddComponent<engine::ui::CanvasGroup>());
        auto* mark = engine::GameObject::Create("Mark", go->GetTransform());
        bar->claimedMark = engine::Ref<engine::ui::Image>(mark->AddComponent<engine::ui::Image>());
    }
    void Frames(float seconds) {
        // Steps of 0.05 s are added up as floats, so rounding can add a tick. The checks leave
        // room for that: 0.15 s is three or at most four ticks, still short of the 0.3 s fill.
        for (float t = 0; t < seconds; t += 0.05f) player_->Tick(0.05f);
    }
    float Alpha() const { return bar->claimedMask->alpha; }
    float Fill() const { return bar->claimedMark->fillAmount; }
    ClaimRewardFuncBar* bar = nullptr;
};

TEST_F(ClaimBarTest, TheStampShowsAtOnceOnlyForClaimed) {
    struct Case {
        ClaimState state;
        float shown;
    };
    // The order matters: Claimed comes before each state that hides the stamp, so both zeros must
    // clear a full stamp and can't pass on a value left at 0.
    for (const Case& c : {Case{ClaimState::Claimed, 1}, Case{ClaimState::CanClaim, 0}, Case{ClaimState::Claimed, 1},
                          Case{ClaimState::Locked, 0}}) {
        bar->SetClaimState(c.state);
        EXPECT_FLOAT_EQ(Alpha(), c.shown) << int(c.state);
        EXPECT_FLOAT_EQ(Fill(), c.shown) << int(c.state);
    }
    // The last state was Locked, and the mark's object is still on: the stamp is hidden by its
    // fill and the mask's alpha, not by switching the object off.
    EXPECT_NE(engine::ui::DumpTree({bar->GetGameObject()}).find("Mark [on] sprite none fill 0"), std::string::npos);
}

TEST_F(ClaimBarTest, AClaimFillsTheStampOverAThirdOfASecondAndANewStateStopsIt) {
    // Sets fill and alpha to 0 at once, so the animation that follows has an empty stamp to fill.
    bar->SetClaimState(ClaimState::CanClaim);
    bar->PlayClaimed();
    Frames(0.15f);
    // Strict bounds prove that the stamp is under way at half time without tying the test to a
    // particular curve.
    EXPECT_GT(Fill(), 0.0f);
    EXPECT_LT(Fill(), 1.0f);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 1.0f);
    // Brings the total to 0.4 s, past the 0.3 s the fill takes.
    Frames(0.25f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    // A row refilled while the stamp plays shows its own state, not the rest of the animation.
    bar->SetClaimState(ClaimState::CanClaim);
    bar->PlayClaimed();
    Frames(0.1f);
    bar->SetClaimState(ClaimState::Locked);
    // Long enough for an animation stopped at 0.1 s to have reached 1 had it kept running, so the
    // zeros show that SetClaimState ended it.
    Frames(0.4f);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);

    // A destroyed mark leaves the mask's fade going.
    bar->PlayClaimed();
    // From here Fill() must not be called, since it reads through the destroyed mark; the mask's
    // alpha is the value left to check.
    engine::DestroyImmediate(bar->claimedMark->GetGameObject());
    Frames(0.4f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(ClaimBarTest, TheLockShowsAndBlocksOnlyWhenLockedAndIsOptional) {
    bar->SetLocked(true);  // no lock group: nothing happens
    auto* lock = engine::GameObject::Create("Lock", bar->GetTransform())->AddComponent<engine::ui::CanvasGroup>();
    // SetLocked looks at this field when called, so a group wired after an earlier call still
    // takes effect.
    bar->lockGroup = engine::Ref<engine::ui::CanvasGroup>(lock);
    bar->SetLocked(true);
    EXPECT_FLOAT_EQ(lock->alpha, 1.0f);
    EXPECT_TRUE(lock->blocksRaycasts);
    bar->SetLocked(false);
    EXPECT_FLOAT_EQ(lock->alpha, 0.0f);
    EXPECT_FALSE(lock->blocksRaycasts);
}

class AcqTipTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        // The tip finds this template by the name in itemPrefab. The references are wired here
        // because the tests read the icon, name and count through them.
        engine::Template::Register("AcqRow", [](engine::GameObject& r) {
            auto* row = r.AddComponent<ResAcqDistributionItem>();
            row->resIcon = engine::Ref<engine::ui::Image>(r.AddComponent<engine::ui::Image>());
            auto* name = engine::GameObject::Create("Name", r.GetTransform());
            row->channelNameText = engine::Ref<engine::ui::Text>(name->AddComponent<engine::ui::Text>());
            auto* count = engine::GameObject::Create("Count", r.GetTransform());
            row->resCntText = engine::Ref<engine::ui::Text>(count->AddComponent<engine::ui::Text>());
        });
        auto assets = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        assets->nameKey = "item_coin";
        ConfigTables::Res->assetsModel.Set(kCoin, assets);
        // The title takes three lookups: kCoin to its asset, the asset to "item_coin", and that
        // key to "Coins" in the current language.
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "item_coin", "Coins");
        auto* go = engine::GameObject::Create("AcqTip");
        tip = go->AddComponent<ResAcqDistributionTip>();
        tip->itemPrefab = "AcqRow";
        tip->titleText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Title", go->GetTransform())->AddComponent<engine::ui::Text>());
        // Rows get a parent of their own, apart from the title, so ChildCount there counts rows
        // alone.
        tip->itemRoot = engine::Ref<engine::Transform>(engine::GameObject::Create("Rows", go->GetTransform())->GetTransform());
    }
    static std::vector<ResAcqDistribution> Channels(int n) {
        std::vector<ResAcqDistribution> out;
        // Each amount is distinct and at least 1000, so a swapped row or a shortened number would
        // show: i = 4 gives 1000 * 5 + 4 = 5004.
        for (int i = 0; i < n; ++i) out.push_back({"channel " + std::to_string(i), "unused", 1000 * (i + 1) + i});
        return out;
    }
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (auto* row : tip->Rows()) out.push_back(row->channelNameText->text + "=" + row->resCntText->text);
        return out;
    }
    int ActiveRows() const {
        int n = 0;
        // Counts the children that are switched on, while ChildCount also includes the hidden rows
        // kept for reuse.
        for (int i = 0; i < tip->itemRoot->ChildCount(); ++i) n += tip->itemRoot->GetChild(i)->GetGameObject()->ActiveSelf();
        return n;
    }
    ResAcqDistributionTip* tip = nullptr;
};

TEST_F(AcqTipTest, RowsFollowTheChannelsInOrderAndAreReused) {
    tip->Refresh(kCoin, Channels(5));
    EXPECT_EQ(tip->titleText->text, "Coins");
    EXPECT_EQ(Shown().front(), "channel 0=1000");
    EXPECT_EQ(Shown().back(), "channel 4=5004");  // plain digits, no short form
    EXPECT_EQ(tip->Rows().front()->resIcon->sprite->name, ItemIcons::GetIcon(kCoin)->name);

    tip->Refresh(kCoin, Channels(3));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"channel 0=1000", "channel 1=2001", "channel 2=3002"}));
    EXPECT_EQ(tip->itemRoot->ChildCount(), 5);  // two hidden, kept
    EXPECT_EQ(ActiveRows(), 3);

    tip->Refresh(kCoin, {});
    EXPECT_EQ(ActiveRows(), 0);  // only the title
    EXPECT_EQ(tip->titleText->text, "Coins");
    // Five rows are taken back and one is created. Rows made anew on each Refresh would have left
    // 5 + 3 + 6 = 14 children.
    tip->Refresh(kCoin, Channels(6));
    EXPECT_EQ(tip->itemRoot->ChildCount(), 6);
    EXPECT_EQ(ActiveRows(), 6);
}

TEST_F(AcqTipTest, WithoutARowTemplateOnlyTheTitleShowsWithAWarning) {
    tip->itemPrefab = "NoSuchRow";
    engine::LogCapture log;
    tip->Refresh(kCoin, Channels(2));
    EXPECT_EQ(tip->titleText->text, "Coins");
    EXPECT_TRUE(tip->Rows().empty());
    // One warning for the whole call, although two channels were passed.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace shop_test
