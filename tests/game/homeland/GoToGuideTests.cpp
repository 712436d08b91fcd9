// Go-to guidance on the packaged homeland: limit bubbles over elements, the target indicator's
// arrow and camera visit, the item source guide (nearest producer, workshop, shell-wishing pool,
// the toast) and the "ele_lv" guide.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/EleEntity.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/guide/ui/GoToRoad.h"
#include "game/guide/ui/GuideCamera.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/CounterReward.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/crafting/ui/CraftingDialog.h"
#include "game/homeland/IHasUiRoot.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "model/Component.h"
#include "model/DrawArena.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Social.h"
#include "protocol/model/ItemKey.h"

namespace homeland_views_test {
namespace {

using engine::Vector3;
using Cond = ::Core::Model::Component::Condition::ConditionCfg;

// An element view with a widget root, placed in the map.
class RootedElement : public EleEntity, public IHasUiRoot {
public:
    // Stays null until AddElement hangs a root under the element. IHasUiRoot::Find is how the
    // tests get from an element id back to this object.
    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* UiRoot() const override { return uiRoot; }
};

// An item key that packs id and type as id * 100 + type: 7001 is id 70 of type 1. So kCorn + 100,
// used below as an item with no source, is id 71 of the same type.
constexpr int32_t kCorn = 7001;

class GoToGuideTest : public HomelandSceneTest {
protected:
    // The event system is made before the assertion because gtest runs TearDown even after a fatal
    // failure here, and TearDown dereferences events. The game can be fetched only once Enter has
    // brought up the scene.
    void SetUp() override {
        // The root gets one child because the arrow test reads GetChild(0) to check that the model
        // inside is turned by 180 degrees.
        engine::Template::Register(TargetIndicatorController::kArrowTemplate,
                                   [](engine::GameObject& root) { engine::GameObject::Create("Arrow", root.GetTransform()); });
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
        Enter();
        game = HomelandContext::GameAs<CoreGame>();
        ASSERT_NE(game, nullptr);
        // With the player at the origin, an element's distance from it is simply the length of its
        // position, which keeps the nearest-producer cases easy to follow.
        player->GetTransform()->SetPosition({0, 0, 0});
    }
    // An empty rig is enough, as the tests look at the arrow and the input and not at the camera's
    // picture. The registration can outlast the test, which is why the test without a rig checks
    // for it first.
    void WithCamera() { engine::Template::Register(GuideCamera::kRigTemplate, [](engine::GameObject&) {}); }

    // Sets up both sides of an element: the profile and land data that the guides search, and the
    // view with its widget root that the arrow stands over. A second call with the same id makes a
    // new view and sets the map entry to it, while the earlier object is not destroyed here.
    RootedElement* AddElement(int32_t id, Vector3 at, int32_t capability = 0) {
        auto profile = std::make_shared<ElementInfoProfile>();
        profile->basic->id = id;
        profile->attr->capability = capability;
        Land().ElementProfiles.Set(id, profile);
        SeedElement(*Land().Data, id, 1, 1);
        auto* go = engine::GameObject::Create("Element" + std::to_string(id));
        go->GetTransform()->SetPosition(at);
        auto* e = go->AddComponent<RootedElement>();
        e->id = id;
        e->uiRoot = engine::GameObject::Create("UiRoot", go->GetTransform());
        // The root sits two units above the element, so for an element on the ground the arrow is
        // expected between y = 2 and y = 2.5, not at the element's own position.
        e->uiRoot->GetTransform()->SetLocalPosition({0, 2, 0});
        HomelandContext::MapData->Elements().Set(id, engine::Ref<EleEntity>(e));
        return e;
    }
    // A producer of corn: `taken` of `all` collected, in a producing stage or not.
    RootedElement* AddProducer(int32_t id, Vector3 at, int32_t taken, int32_t all, bool producing = true) {
        // Besides its product data, a producer differs from a plain element by this capability
        // bit, 32 as a number. AddElement has to run first, since the next line looks up the
        // profile it stored.
        RootedElement* e = AddElement(id, at, 1 << 5);
        auto& attr = *Land().ElementProfiles.Find(id)->get()->attr;
        attr.productStage = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageInfo>();
        auto cfg = std::make_shared<::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg>();
        // The stage id, the key in productStages and the live stage value set below must agree on
        // 1; that is how the running stage finds its isProductFlag.
        cfg->stageId = 1;
        cfg->isProductFlag = producing;
        attr.productStage->productStages.Set(1, cfg);
        auto stage = std::make_shared<ProductStageData>();
        stage->stage.SetValueWithoutEvent(1);
        auto p = std::make_shared<::Core::Model::WorldV2::Element::ProductInfoData>();
        p->resId = kCorn;
        // What is left is all minus taken: 1 of 4 leaves three products, 4 of 4 leaves none. The
        // values are set without events because this is starting state and not a change to react
        // to.
        p->productCnt.SetValueWithoutEvent(taken);
        p->allProductCnt.SetValueWithoutEvent(all);
        stage->productInfoMap.SetItem(0, p);
        Land().LocalData->eleProduct->productMap.SetItem(id, stage);
        return e;
    }
    // Null until the indicator has first pointed at something it could find. After that the same
    // object is kept, even while it is parked.
    engine::GameObject* Arrow() const { return game->targetIndicatorController->arrow.Get(); }
    // Whether the arrow stands (bobbing) over the element's widget root.
    bool ArrowOver(int32_t id) const {
        // The height window is the root's height plus the 0.5 bob, with a small tolerance, so the
        // check holds at any moment of the bobbing. A parked arrow at 9999 fails it, so false also
        // covers a visit that has ended.
        engine::GameObject* root = IHasUiRoot::Find(id);
        if (!Arrow() || !root) return false;
        const Vector3 a = Arrow()->GetTransform()->Position(), r = root->GetTransform()->Position();
        return std::abs(a.x - r.x) < 1e-3f && std::abs(a.z - r.z) < 1e-3f && a.y >= r.y - 1e-3f && a.y <= r.y + 0.5f + 1e-3f;
    }
    // Shown holds the localized texts, so the tip's key is translated before the search. Tips pile
    // up in the list until TipManager::Reset, so a test that checks twice has to reset in between.
    bool Toasted() const {
        return std::find(TipManager::Shown.begin(), TipManager::Shown.end(), engine::Localization::Get(SourceGuide::kNotFoundTip)) !=
               TipManager::Shown.end();
    }
    void TearDown() override {
        // The draw config and the counter map are static and would otherwise carry the wishing
        // pool into the next test, where corn should have no such source.
        ClawMachine::SetDrawConfig(nullptr);
        CounterReward::CounterData().claimCounterMap.Clear();
        engine::DestroyImmediate(events->GetGameObject());
    }
    CoreGame* game = nullptr;
    engine::ui::EventSystem* events = nullptr;
};

// Timeline: first ask at 0 s, second at 2 s, close due at 5 s and then the fade. The bubble is
// still there at 5.2 s and gone by 5.6 s. Had the first ask's three seconds counted, it would have
// been gone well before 5.2 s.
TEST_F(GoToGuideTest, ABubbleAskedAgainKeepsOneAndLivesThreeSecondsAfterTheSecondAsk) {
    InteractBubbleManager* bubbles = game->interactBubbleManager;
    bubbles->ShowLimitBubble(kHome, 5);
    InteractLimitBubble* first = bubbles->Bubble(kHome);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->limitText->text, "5");
    EXPECT_TRUE(first->GetTransform()->IsChildOf(IHasUiRoot::Find(kHome)->GetTransform()));
    // The scene's own bubble fades in.
    ASSERT_NE(first->canvasGroup, nullptr);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(first->canvasGroup->alpha, 1.0f);
    Seconds(1.7f);
    bubbles->ShowLimitBubble(kHome, 9);
    EXPECT_EQ(bubbles->Bubble(kHome), first);
    EXPECT_EQ(first->limitText->text, "5");  // the value is not shown again
    Seconds(3.2f);                           // its close: 3 s, then the fade
    EXPECT_EQ(bubbles->Bubble(kHome), first);
    Seconds(0.4f);
    EXPECT_EQ(bubbles->Bubble(kHome), nullptr);

    // After a close a new one comes; an element without a widget root gets none.
    bubbles->ShowLimitBubble(kHome, 6);
    ASSERT_NE(bubbles->Bubble(kHome), nullptr);
    EXPECT_EQ(bubbles->Bubble(kHome)->limitText->text, "6");
    bubbles->ShowLimitBubble(kPlayer, 1);
    bubbles->ShowLimitBubble(4242, 1);
    EXPECT_EQ(bubbles->Bubble(kPlayer), nullptr);
    EXPECT_EQ(bubbles->Bubble(4242), nullptr);
    // Removal takes effect at once, with no fade to wait for, unlike the timed close above.
    bubbles->RemoveBubble(kHome);
    EXPECT_EQ(bubbles->Bubble(kHome), nullptr);
}

TEST_F(GoToGuideTest, TheArrowBobsOverTheTargetDuringTheVisitThenParksForReuse) {
    WithCamera();
    TargetIndicatorController* indicator = game->targetIndicatorController;
    indicator->PointAt(4242);  // no view, no widget root
    EXPECT_EQ(Arrow(), nullptr);
    EXPECT_TRUE(events->Enabled());

    indicator->PointAt(kHome);
    engine::GameObject* arrow = Arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(ArrowOver(kHome));
    // Input is switched off by disabling the event system for as long as the camera visit lasts.
    EXPECT_FALSE(events->Enabled());
    EXPECT_NEAR(arrow->GetTransform()->GetChild(0)->LocalEulerAngles().y, 180, 1e-3f);
    const float base = IHasUiRoot::Find(kHome)->GetTransform()->Position().y;
    float top = base;
    // The height is sampled every frame for about a second because the peak may fall between any
    // two checks. The 0.02 tolerance below allows for frames that just miss the top.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        top = std::max(top, arrow->GetTransform()->Position().y);
    }
    EXPECT_NEAR(top, base + 0.5f, 0.02f);
    Seconds(2.6f);  // 3.6 s: the visit is over
    EXPECT_TRUE(events->Enabled());
    const Vector3 parked = arrow->GetTransform()->Position();
    // Parking moves the arrow to fixed far coordinates instead of destroying it, so exact equality
    // holds here and the next PointAt returns the same object.
    EXPECT_EQ(parked.x, 9999.f);
    EXPECT_EQ(parked.y, 9999.f);
    Seconds(1);
    EXPECT_EQ(arrow->GetTransform()->Position().y, 9999.f);  // no bobbing while parked

    indicator->PointAt(kWarehouse);
    EXPECT_EQ(Arrow(), arrow);
    EXPECT_TRUE(ArrowOver(kWarehouse));
}

TEST_F(GoToGuideTest, WithoutTheCameraRigTheArrowStaysAndInputStaysOn) {
    // Templates are registered for the whole process, so when an earlier test has added the rig
    // this case cannot be set up and is skipped.
    if (engine::Template::IsRegistered(GuideCamera::kRigTemplate)) GTEST_SKIP() << "registered by another test";
    game->targetIndicatorController->PointAt(kHome);
    // Four seconds is longer than a visit. Without a rig there is no visit whose end would park
    // the arrow, so it still stands over the home.
    Seconds(4);
    EXPECT_TRUE(events->Enabled());
    EXPECT_TRUE(ArrowOver(kHome));
}

// Producer 8001 stands 5 units from the player and 8002 stands 3 units away, so 8002 wins unless
// it has nothing left or its stage does not produce. In the third case 8002 has four products
// uncollected, yet its stage flag sends the guide to 8001, which has three left.
TEST_F(GoToGuideTest, TheResourceGuideFindsTheNearestProducerWithProductsLeft) {
    WithCamera();
    struct Case {
        const char* name;
        int32_t farTaken, nearTaken;
        bool nearProducing;
        int32_t pointed;  // 0: the toast
    };
    const Case cases[] = {
        {"the nearer of two", 0, 0, true, 8002},
        {"a collected one is skipped", 0, 4, true, 8001},
        {"a stage without products is skipped", 1, 0, false, 8001},
        {"none left anywhere", 4, 4, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipManager::Reset();
        AddProducer(8001, {5, 0, 0}, c.farTaken, 4);
        AddProducer(8002, {0, 0, 3}, c.nearTaken, 4, c.nearProducing);
        SourceGuide::GuideToResource(kCorn);
        if (c.pointed) {
            EXPECT_TRUE(ArrowOver(c.pointed));
            EXPECT_FALSE(Toasted());
        } else {
            EXPECT_TRUE(Toasted());
        }
        // Lets the visit end so that the arrow parks. The second and third cases both expect 8001,
        // and an arrow left over from one would make the other pass without any guiding.
        Seconds(4);
    }
}

TEST_F(GoToGuideTest, AnItemOnlyAWorkshopCraftsOpensItsDialogWhenBuiltElsePointsAtIt) {
    WithCamera();
    const auto* recipe = ElementDataExtensions::FindRecipe(1);  // crafted by the workshop
    ASSERT_NE(recipe, nullptr);
    const int32_t key = protocol::ItemKeyOf(recipe->outputItem);
    SourceGuide::GuideToResource(key);
    EXPECT_NE(dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog()), nullptr);

    // Not built: the open dialog closes and the workshop is pointed at.
    ElementDataExtensions::FindElementData(kWorkshop)->levelStage->lv.SetValue(0);
    SourceGuide::GuideToResource(key);
    EXPECT_FALSE(DialogUtil::HasVisibleDialog());
    EXPECT_TRUE(ArrowOver(kWorkshop));
}

TEST_F(GoToGuideTest, AnItemOnlyInTheWishingPoolPointsAtTheWishingBuilding) {
    WithCamera();
    RootedElement* well = AddElement(8100, {3, 0, 3});
    // The building is found by this tag, not by its id, so any element carrying it could serve as
    // the target.
    Land().ElementProfiles.Find(8100)->get()->attr->tags.Add(SourceGuide::kShellWishingTag);
    SourceGuide::GuideToResource(kCorn);
    EXPECT_TRUE(Toasted());  // no counter data yet

    // Three links lead to the pool's items: the ShellWishing counter data names show rule 7, the
    // config maps 7 to a rule, and that rule's reward pool holds the corn. With any of them
    // missing, the guide falls back to the toast.
    auto config = std::make_shared<::Core::Model::DrawCard::DrawCardInfoBundle>();
    auto rule = std::make_shared<::Core::Model::DrawCard::CounterRewardRuleInfo>();
    public_::Item corn;
    // Splits the key back into its parts, 70 and 1. The assertion further down checks that
    // ItemKeyOf joins them to 7001 again and that the count of 3 plays no part in the key.
    corn.set_id(kCorn / 100);
    corn.set_type(kCorn % 100);
    corn.set_count(3);
    rule->rewardPool.push_back(corn);
    config->counterRwdShowRule.Set(7, rule);
    ClawMachine::SetDrawConfig(config);
    auto data = std::make_shared<::Core::Model::DrawCard::CounterRewardData>();
    data->showRuleId = 7;
    CounterReward::CounterData().claimCounterMap.SetItem(static_cast<int32_t>(CounterRewardType::ShellWishing), data);
    ASSERT_EQ(protocol::ItemKeyOf(corn), kCorn);
    TipManager::Reset();
    SourceGuide::GuideToResource(kCorn);
    EXPECT_FALSE(Toasted());
    EXPECT_TRUE(ArrowOver(well->id));
    Seconds(4);
    TipManager::Reset();
    SourceGuide::GuideToResource(kCorn + 100);  // not in the pool
    EXPECT_TRUE(Toasted());
}

TEST_F(GoToGuideTest, TheLevelGuideOpensTheUpgradeWhenReadyPointsWhenHalfReadyElseToasts) {
    WithCamera();
    // Level 2 of the main home asks for one condition; "no_such_condition" never holds.
    auto& levels = Land().ElementProfiles.Find(kHome)->get()->attr->level->levelV2;
    // The list counts from zero, so levels[1] is level 2 and needs at least two entries.
    ASSERT_GE(levels.size(), 2u);
    auto unmet = std::make_shared<Cond>();
    unmet->Key = "no_such_condition";
    unmet->Value = 1;
    struct Case {
        const char* name;
        int32_t level;
        bool met;
        bool dialog, pointed, toast;
    };
    const Case cases[] = {
        {"built and met: the upgrade", 1, true, true, false, false},
        {"built, not met: pointed", 1, false, false, true, false},
        {"not built, met: pointed", 0, true, false, true, false},
        {"neither: the toast", 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TipManager::Reset();
        ElementDataExtensions::FindElementData(kHome)->levelStage->lv.SetValue(c.level);
        // Clearing the packaged conditions makes the met cases independent of the game's data: an
        // empty list counts as fulfilled, and the unmet cases add one condition that cannot hold.
        levels[1]->condList.clear();
        if (!c.met) levels[1]->condList.push_back(unmet);
        Cond cond;
        cond.Key = "ele_lv";
        cond.CheckId = kHome;
        cond.Value = 2;
        SourceGuide::GuideToCondition(cond);
        EXPECT_EQ(dynamic_cast<BuildingUpgradeDialog*>(DialogUtil::GetTopMostDialog()) != nullptr, c.dialog);
        EXPECT_EQ(ArrowOver(kHome), c.pointed);
        EXPECT_EQ(Toasted(), c.toast);
        // The arrow has to leave the home before the next case, because the last one expects no
        // arrow there after two that do.
        Seconds(4);
        DialogUtil::CloseAll();
        Frames(2);
    }
    // Unknown elements and keys.
    TipManager::Reset();
    Cond missing;
    missing.Key = "ele_lv";
    missing.CheckId = 4242;
    missing.Value = 1;
    // A condition on an unknown element, like one with an unhandled key, is ignored without any
    // tip, whereas GuideToElement with the same unknown id does show the not-found toast.
    SourceGuide::GuideToCondition(missing);
    missing.Key = "player_lv";
    SourceGuide::GuideToCondition(missing);
    EXPECT_TRUE(TipManager::Shown.empty());
    SourceGuide::GuideToElement(4242);
    EXPECT_TRUE(Toasted());
}

TEST_F(GoToGuideTest, TheRoadSaysWhatEachGuideDid) {
    WithCamera();
    AddProducer(8002, {0, 0, 3}, 0, 4);
    const int32_t crafted = protocol::ItemKeyOf(ElementDataExtensions::FindRecipe(1)->outputItem);
    EXPECT_EQ(GoToRoad::GoToSource(kCorn), "goto item 7001: points at 8002");
    Seconds(4);
    const std::string opened = GoToRoad::GoToSource(crafted);
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    // The wording after "opens" is left free apart from the dialog's name.
    EXPECT_EQ(opened.rfind("goto item " + std::to_string(crafted) + ": opens ", 0), 0u) << opened;
    EXPECT_NE(opened.find("CraftingDialog"), std::string::npos) << opened;
    DialogUtil::CloseAll();
    EXPECT_EQ(GoToRoad::GoToSource(kCorn + 100), "goto item 7101: tip \"label_ui_tile_unlock_guide\"");
    TipManager::Reset();  // the same tip again at once is not shown twice
    EXPECT_EQ(GoToRoad::GoToElement(4242), "goto element 4242: tip \"label_ui_tile_unlock_guide\"");
    EXPECT_EQ(GoToRoad::GoToElement(kWarehouse).rfind("goto element 203: opens ", 0), 0u);
}

}  // namespace
}  // namespace homeland_views_test
