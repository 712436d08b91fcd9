// The guide's dialogs and the home screen's module entries on their own: the common guide dialog
// (sorting lift, hand, clean-up), the conversation's typing and taps, the unlock dialog's flight
// and an unconfirmed close, and the entries' watchers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectJournal.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/guide/ui/GuideDialogs.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/SceneLoader.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideRegistration.h"
#include "game/app/GameData.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/GameConversationDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/guide/ui/HomeGuideRoad.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/kit/ViewCameraManager.h"
#include "game/kit/ui/CommonUnlockDialog.h"
#include "game/guide/ui/CommonGuideClick.h"
#include "game/guide/ui/DragGuideDialog.h"
#include "model/Component.h"
#include "model/Item.h"
#include "model/Social.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

namespace G = ::Core::Model::ModuleGuide;
using Condition = ::Core::Model::Component::Condition::ConditionCfg;
using CoreGamePlay::Peripheral::View::Basic::UiModuleEntity;

// Builds a ">=" condition. For "player_lv" the value is the level to reach; for "itemExist" the
// item is named by checkId and the value stays 0.
std::shared_ptr<Condition> Cond(const char* key, int64_t value, int32_t checkId = 0) {
    auto c = std::make_shared<Condition>();
    c->Key = key;
    c->Expr = ">=";
    c->Value = value;
    c->CheckId = checkId;
    return c;
}

// Walks the dialog stack and returns the first dialog that is a T, or null, so the tests use it
// both to reach a dialog and to check that none is open.
template <class T>
T* Showing() {
    for (auto* d : DialogUtil::Stack())
        if (auto* t = dynamic_cast<T*>(d)) return t;
    return nullptr;
}

// Counts the unlock notifications, which lets a test tell an entry that was merely shown from one
// that was told of its unlock.
class CountingEntry : public UiModuleEntity {
public:
    int unlocked = 0;
    void OnModuleUnlocked() override { ++unlocked; }
};

// Each test starts from reset global state: game data, configuration tables, guide definitions and
// the dialog system are static, so whatever one test leaves there would reach the next. The
// fixture then installs a small level table, one guide row and a canvas, and drives time by hand
// through Run.
class GuideDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EffectJournal::Clear();
        GameData::Reset();
        ConfigTables::Reset();
        GuideManager::SetDefinitions({});
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        RegisterGuide();  // as at start-up
        base_ = std::make_shared<::Core::Model::Base::BaseData>();
        // The fixture and the player's storage share this object, so what Give adds is what the
        // conditions read and watch.
        ItemStorageSet::Player().Base = base_;
        ConfigTables::Account = std::make_shared<::Core::Model::Account::AccountCfgBundle>();
        ConfigTables::Account->accountLevelCfg.emplace();
        // Each band includes its start and excludes its end: 100 experience is already level 2,
        // 150 still is, and 350 is level 3. The end of -1 leaves the last band open.
        for (auto [lv, start, end] : {std::tuple{1, 0, 100}, std::tuple{2, 100, 300}, std::tuple{3, 300, -1}}) {
            auto cfg = std::make_shared<::Core::Model::Account::AccountLevelCfg>();
            cfg->lv = lv;
            cfg->start = start;
            cfg->end = end;
            ConfigTables::Account->accountLevelCfg->push_back(cfg);
        }
        config_ = std::make_shared<G::ModuleGuideCfgBundle>();
        ModuleUnlock::ModuleGuideConfig = config_;
        auto row = std::make_shared<G::GuideConfig>();
        row->guideId = 27;
        // An empty list means no condition holds guide 27 back, whereas a guide without any row
        // does not start. The homeland tests then differ in whether guideState already has it as
        // finished.
        row->unlockCondition = ConditionService::ConditionList{};
        config_->guideCfg.Set(27, row);
        canvas = engine::GameObject::Create("CoreGameCanvas")->AddComponent<CoreGameCanvas>();
    }
    void TearDown() override {
        DialogUtil::Destroy();
        ModuleUnlock::ModuleGuideConfig.reset();
        ConfigTables::Reset();
        ItemStorageSet::Player().Base.reset();
        GameData::Reset();
        // The resolution is global, so it is put back for the tests that follow.
        engine::Screen::SetResolution(1080, 1920);
    }
    void Run(float seconds, float dt = 0.01f) {
        // The 1e-4 margin absorbs the rounding that builds up over many additions of dt, which
        // could otherwise give one tick too many.
        for (float t = 0; t < seconds - 1e-4f; t += dt) player_.Tick(dt);
    }
    void Give(int32_t key, int64_t count) { ItemStorageOps::Add(*base_, key, count); }
    // Writes the unlock row of a module under its number. A nullopt makes a row without a list,
    // which is a different input from an empty list, although an entry shows at once in both
    // cases.
    void Module(ModuleType module, std::optional<ConditionService::ConditionList> conditions) {
        auto m = std::make_shared<G::ModuleConfig>();
        m->moduleId = static_cast<int32_t>(module);
        m->unlockCondition = std::move(conditions);
        config_->moduleUnlockCfg.Set(m->moduleId, m);
    }
    // A button with a guide target on it, under the canvas.
    CommonGuideClick* Target(const char* name, int32_t layer = -1, std::string layerName = "") {
        auto* go = engine::GameObject::Create(name, canvas->GetTransform());
        go->AddComponent<engine::ui::RectTransform>();
        go->AddComponent<engine::ui::Image>();
        auto* button = go->AddComponent<engine::ui::Button>();
        auto* click = go->AddComponent<CommonGuideClick>();
        click->type = GuideType::Evolution;
        // With the default of -1 the guide does no sorting and lifts nothing. With 5 the guide's
        // canvas sorts at 5 and the target is lifted to 6.
        click->layer = layer;
        click->layerName = std::move(layerName);
        click->offset = {10, -20};
        click->clickButton = engine::Ref<engine::ui::Button>(button);
        return click;
    }

    engine::Player player_{std::make_shared<engine::ManualClock>()};
    std::shared_ptr<::Core::Model::Base::BaseData> base_;
    std::shared_ptr<G::ModuleGuideCfgBundle> config_;
    CoreGameCanvas* canvas = nullptr;
};

// The table checks what Init alone decides, visibility and the number of watchers. After it,
// single entries are followed through changes of the storage and through closing and reopening the
// canvas.
TEST_F(GuideDialogsTest, EntriesShowWhenTheirModuleUnlocksOncePerOpen) {
    struct Case {
        const char* what;
        bool configured;
        std::optional<ConditionService::ConditionList> conditions;
        bool visible;
        size_t watchers;
    } cases[] = {
        {"no configuration", false, std::nullopt, true, 0},
        {"no list", true, std::nullopt, true, 0},
        {"an empty list", true, ConditionService::ConditionList{}, true, 0},
        {"two unmet", true, ConditionService::ConditionList{Cond("player_lv", 2), Cond("itemExist", 0, 501)}, false, 2},
        {"one met, one not", true, ConditionService::ConditionList{Cond("player_lv", 1), Cond("itemExist", 0, 501)}, false, 1},
    };
    for (const auto& c : cases) {
        // The rows live in the shared configuration, so they are cleared on every pass; otherwise
        // a case without configuration could find the row of an earlier one.
        config_->moduleUnlockCfg.Clear();
        if (c.configured) Module(ModuleType::Shop, c.conditions);
        auto* entry = engine::GameObject::Create("Entry", canvas->GetTransform())->AddComponent<CountingEntry>();
        entry->moduleType = ModuleType::Shop;
        entry->Init();
        EXPECT_EQ(entry->GetGameObject()->ActiveSelf(), c.visible) << c.what;
        // One watcher stands for each unmet condition. Without experience the player is level 1,
        // so level 2 and item 501 give two watchers, while level 1 is met and leaves only the
        // item. The item's value of 0 does not make it met: with none held it still counts as
        // missing.
        EXPECT_EQ(entry->Watchers().size(), c.watchers) << c.what;
        // Released before it is destroyed, so that no watcher is left calling into an entry that
        // is gone.
        entry->Release();
        engine::DestroyImmediate(entry->GetGameObject());
    }
    // The last condition holding shows the entry and tells it once.
    Module(ModuleType::Shop, ConditionService::ConditionList{Cond("player_lv", 2), Cond("itemExist", 0, 501)});
    auto* entry = engine::GameObject::Create("Entry", canvas->GetTransform())->AddComponent<CountingEntry>();
    entry->moduleType = ModuleType::Shop;
    entry->Init();
    // 150 experience is level 2, which meets one condition of two, so the entry must stay hidden
    // until item 501 arrives.
    Give(AccountLevelLookup::ExpItemKey, 150);
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    Give(501, 1);
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    EXPECT_EQ(entry->unlocked, 1);
    // The storage changes again, but the unlock has been told already and the count must stay at
    // 1.
    Give(501, 1);
    EXPECT_EQ(entry->unlocked, 1);
    // Closed while watching: a condition met afterwards shows nothing until the next open.
    auto* other = engine::GameObject::Create("Other", canvas->GetTransform())->AddComponent<CountingEntry>();
    other->moduleType = ModuleType::Mail;
    Module(ModuleType::Mail, ConditionService::ConditionList{Cond("player_lv", 3)});
    // Once listed in uiEntities, the entry is opened and closed by the canvas's own Init and
    // Release instead of directly.
    canvas->uiEntities.push_back(engine::Ref<UiEntity>(other));
    canvas->Init();
    canvas->Release();
    EXPECT_TRUE(other->Watchers().empty());
    // The total is now 150 + 200 = 350, past the 300 that level 3 needs. The condition holds, but
    // the released entry has no watcher left to notice it.
    Give(AccountLevelLookup::ExpItemKey, 200);
    EXPECT_FALSE(other->GetGameObject()->ActiveSelf());
    EXPECT_EQ(other->unlocked, 0);
    canvas->Init();
    EXPECT_TRUE(other->GetGameObject()->ActiveSelf());
    EXPECT_EQ(other->unlocked, 0);  // opened unlocked: no unlock presentation
}

// Because guide 27 is already finished, meeting the condition only activates the entry: no unlock
// dialog opens and no save is recorded.
TEST_F(GuideDialogsTest, ARefusedHomelandUnlockOnlyShowsTheEntry) {
    GameData::User().moduleGuide->guideState.SetItem(27, 1);  // finished before
    Module(ModuleType::HomeLand, ConditionService::ConditionList{Cond("player_lv", 2)});
    HomeGuideRoad road;
    LandEntry* entry = road.Open(canvas);
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    // Exactly 100 is the first experience value of level 2, so this also covers the lower edge of
    // the band.
    Give(AccountLevelLookup::ExpItemKey, 100);
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Showing<CommonUnlockDialog>());
    EXPECT_TRUE(road.Saves().empty());
}

// Follows the unlock from the dialog to the conversation. Each Run stops just before or just after
// a change, so altering a duration in the dialog or the entry means adjusting the sums here.
TEST_F(GuideDialogsTest, TheUnlockFliesPulsesAndThenTalks) {
    Module(ModuleType::HomeLand, ConditionService::ConditionList{Cond("player_lv", 2)});
    HomeGuideRoad road;
    LandEntry* entry = road.Open(canvas);
    Give(AccountLevelLookup::ExpItemKey, 100);
    auto* unlock = Showing<CommonUnlockDialog>();
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(unlock->confirmBtn->ActiveSelf());
    // The sum is 1.05 s and the extra 0.02 s steps over the end, after which the confirm button
    // must be there.
    Run(0.3f + 0.1f + 0.35f + 0.3f + 0.02f);  // fade, pause, grow, tips
    ASSERT_TRUE(unlock->confirmBtn->ActiveSelf());
    unlock->OnConfirmClick();
    EXPECT_FALSE(Showing<CommonUnlockDialog>());
    // The dialog is off the stack at once, but 0.44 s after the confirm the icon is still flying:
    // no effect has started and the entry is still hidden.
    Run(0.44f);
    EXPECT_TRUE(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect).empty());
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    // At 0.46 s the flight has landed. The effect starts and the entry appears together, and the
    // journal names the entry as the effect's source.
    Run(0.02f);
    EXPECT_EQ(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect), std::vector<std::string>{"UI_Icon_Start"});
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    EXPECT_EQ(engine::EffectJournal::Entries().back().source, "LandEntry");
    // About 0.3 s into the pulse the scale is near its peak, and the conversation must not have
    // opened yet.
    Run(0.3f);
    EXPECT_GT(entry->GetTransform()->LocalScale().x, 1.15f);  // the pulse's top
    EXPECT_FALSE(Showing<GameConversationDialog>());
    // 0.98 s after the confirm the pulse is over. The scale must be back at exactly 1, or the
    // entry would stay enlarged, and only now does the conversation open and hide the canvas.
    Run(0.22f);
    EXPECT_FLOAT_EQ(entry->GetTransform()->LocalScale().x, 1.f);
    EXPECT_TRUE(Showing<GameConversationDialog>());
    EXPECT_EQ(canvas->calls.back(), "SetHidden(true)");
}

// The entry is hidden while the unlock dialog is up. Closing the dialog by another way than the
// confirm must bring it back, or the player would have no way into the unlocked land.
TEST_F(GuideDialogsTest, AnUnlockClosedWithoutAConfirmShowsTheEntryAgain) {
    Module(ModuleType::HomeLand, ConditionService::ConditionList{Cond("player_lv", 2)});
    HomeGuideRoad road;
    LandEntry* entry = road.Open(canvas);
    Give(AccountLevelLookup::ExpItemKey, 100);
    auto* unlock = Showing<CommonUnlockDialog>();
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    DialogUtil::CloseAll();
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    // Two seconds outlast the whole flight and pulse of a confirmed unlock, so a late effect or
    // conversation would show up here.
    Run(2);
    EXPECT_FALSE(Showing<GameConversationDialog>());
    EXPECT_TRUE(engine::EffectJournal::Entries().empty());
}

// OnLine reports a line once the player moves on from it, and OnEnd comes only after the closing
// has played out. The first half uses a single full line; the second covers a tap during typing
// and a line without text.
TEST_F(GuideDialogsTest, TheConversationTypesFiftyCharactersInASecond) {
    auto context = std::make_shared<ConversationContext>();
    context->Lines.push_back({"Cat", std::string(50, 'a'), "head_cat"});
    std::vector<int32_t> lines;
    int ended = 0;
    context->OnLine = [&](int32_t i) { lines.push_back(i); };
    context->OnEnd = [&] { ++ended; };
    auto* talk = DialogUtil::ShowDialog<GameConversationDialog>(context);
    ASSERT_TRUE(talk);
    EXPECT_FALSE(talk->bg->GetGameObject()->ActiveSelf());
    Run(0.5f);
    // Half of the second shows half of the 50 characters; the tolerance of 1 allows for which side
    // of a tick the count is taken on.
    EXPECT_NEAR(talk->guideText->maxVisibleCharacters, 25, 1);
    EXPECT_TRUE(talk->isTyping);
    // At 1.02 s all 50 characters are visible, typing is over and the arrow invites a tap.
    Run(0.52f);
    EXPECT_EQ(talk->guideText->maxVisibleCharacters, 50);
    EXPECT_FALSE(talk->isTyping);
    EXPECT_TRUE(talk->arrowRect->GetGameObject()->ActiveSelf());
    talk->OnClick();
    EXPECT_EQ(lines, std::vector<int32_t>{0});
    EXPECT_EQ(ended, 0);
    talk->OnClick();  // closing: taps do nothing
    Run(0.32f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Showing<GameConversationDialog>());
    EXPECT_EQ(lines, std::vector<int32_t>{0});

    // A tap while typing completes the line without moving on; a line without text shows "--".
    auto two = std::make_shared<ConversationContext>();
    two->Lines.push_back({"Cat", "hello there", "head_cat"});
    two->Lines.push_back({"Cat", "", "head_cat"});
    two->ShowBackground = true;
    int advanced = 0;
    two->OnLine = [&](int32_t) { ++advanced; };
    talk = DialogUtil::ShowDialog<GameConversationDialog>(two);
    EXPECT_TRUE(talk->bg->GetGameObject()->ActiveSelf());
    Run(0.05f);
    talk->OnClick();
    EXPECT_FALSE(talk->isTyping);
    EXPECT_EQ(talk->guideText->maxVisibleCharacters, 11);
    EXPECT_EQ(advanced, 0);
    talk->OnClick();
    EXPECT_EQ(talk->guideText->text, "--");
    EXPECT_EQ(talk->lineIndex, 1);
}

// Sorting needs a lift component, a canvas and a raycaster on the target, and the hand hangs below
// it as a child. The test checks first that they are there, then that ending the step removes each
// of them.
TEST_F(GuideDialogsTest, TheGuideLiftsItsTargetAndLeavesNothingOnIt) {
    auto* target = Target("Evolve", 5);
    int finished = 0;
    auto* guide = GuideDialogs::Show(target, GuideHighlightOptions{}, [&] { ++finished; });
    ASSERT_TRUE(guide);
    auto* lift = target->GetGameObject()->GetComponent<GuideCanvasLift>();
    ASSERT_TRUE(lift);
    // The layer of 5 plus one: the target must sort above the guide's own canvas, which sits at 5,
    // to be drawn over it.
    EXPECT_EQ(lift->sortingOrder, 6);
    EXPECT_EQ(lift->sortingLayerName, "UI");
    auto* liftCanvas = target->GetGameObject()->GetComponent<engine::ui::Canvas>();
    ASSERT_TRUE(liftCanvas);
    EXPECT_TRUE(liftCanvas->overrideSorting);
    EXPECT_EQ(guide->GetGameObject()->GetComponent<engine::ui::Canvas>()->sortingOrder, 5);
    // As a child of the target the hand follows it, and its local position is the target's offset
    // of (10, -20).
    EXPECT_EQ(guide->handClickTrans->Parent(), target->GetTransform());
    EXPECT_EQ(guide->handClickTrans->LocalPosition().x, 10);
    EXPECT_TRUE(guide->handClickAnim->Playing());
    // A tap on the target ends the step; everything the guide put on it is gone.
    target->TargetButton()->Click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(target->GetGameObject()->GetComponent<GuideCanvasLift>(), nullptr);
    EXPECT_EQ(target->GetGameObject()->GetComponent<engine::ui::Canvas>(), nullptr);
    EXPECT_EQ(target->GetGameObject()->GetComponent<engine::ui::GraphicRaycaster>(), nullptr);
    EXPECT_EQ(target->GetTransform()->ChildCount(), 0);
    // A second click must not count again, so the guide's listener has to be gone from the button
    // as well.
    target->TargetButton()->Click();
    EXPECT_EQ(finished, 1);

    // A target absent or gone: nothing opens and the step goes on at once.
    EXPECT_EQ(GuideDialogs::Show(nullptr, GuideHighlightOptions{}, [&] { ++finished; }), nullptr);
    EXPECT_EQ(finished, 2);
    // No target of this type was created, so the lookup finds nothing and no dialog opens.
    EXPECT_EQ(GuideDialogs::ShowForRegisteredTarget(GuideType::DrawCard, 1), nullptr);
    // Registered by type and step; a destroyed target is no longer found.
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::Evolution, 1), target);
    engine::DestroyImmediate(target->GetGameObject());
    EXPECT_EQ(GuideClickRegistry::Find(GuideType::Evolution, 1), nullptr);
}

// Covers two reduced forms of the dialog: a target without a layer, which keeps its own sorting
// but still gets the hand as a child, and words without a target, which have nothing for the hand
// to point at.
TEST_F(GuideDialogsTest, WithoutSortingNothingIsLiftedAndATextAloneHasNoHand) {
    auto* target = Target("Plain");
    auto context = std::make_shared<CommonGuideContext>();
    context->Target = target;
    auto* guide = CommonGuideDialog::ShowGuide(context);
    ASSERT_TRUE(guide);
    EXPECT_FALSE(guide->customSorting);
    EXPECT_EQ(target->GetGameObject()->GetComponent<GuideCanvasLift>(), nullptr);
    EXPECT_EQ(guide->background->GetTransform()->LocalScale().x, 0.f);
    // Closing without a tap must take the hand off the target too.
    guide->Close();
    EXPECT_EQ(target->GetTransform()->ChildCount(), 0);

    int done = 0;
    auto* text = GuideDialogs::ShowText("only words", {0, 300}, [&] { ++done; });
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->handClickTrans->GetGameObject()->ActiveSelf());
    EXPECT_EQ(text->textGuide->anchoredPosition.y, 300);
    EXPECT_EQ(text->text->alignment, engine::ui::TextAnchor::MiddleCenter);
    // There is no target button to click, so the dialog ends on a tap anywhere on the screen. The
    // tap arrives as input, which takes a few ticks to be handled.
    engine::InputDriver input;
    input.Down({500, 500});
    input.Up({500, 500});
    Run(0.05f);
    EXPECT_EQ(done, 1);
}

TEST_F(GuideDialogsTest, TheHandTurnsAwayFromTheEdges) {
    engine::Screen::SetResolution(1080, 1920);
    auto* camObject = engine::GameObject::Create("UICamera");
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // Half the view's height is 960 units and the screen is 1920 pixels high, so one world unit is
    // one pixel. A target at (500, -900) therefore lies at (1040, 60) on the screen, close to the
    // bottom-right corner.
    camera->orthographicSize = 960;
    camObject->GetTransform()->SetPosition({0, 0, -10});
    auto* cameras = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    // Registered under the UI tag, so that the dialog has a camera through which to turn world
    // positions into screen positions.
    cameras->Register(CameraTag::UI, camera);
    struct Case {
        engine::Vector3 at;  // world position of the target (screen: x + 540, y + 960)
        engine::Vector3 euler, scale;
    } cases[] = {
        {{0, -900, 0}, {0, 0, 108}, {1, 1, 1}},      // near the bottom
        {{500, -900, 0}, {0, 180, 108}, {1, 1, 1}},  // the bottom-right corner
        {{500, 0, 0}, {0, 0, 0}, {-1, 1, 1}},        // the right edge: mirrored
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},           // in the middle
    };
    for (const auto& c : cases) {
        auto* target = Target("Spot");
        target->GetTransform()->SetPosition(c.at);
        // Without the offset the hand sits exactly on the tested position, and the distance to the
        // edges is the one in the table.
        target->offset = {0, 0};
        auto* guide = GuideDialogs::Show(target, GuideHighlightOptions{}, nullptr);
        ASSERT_TRUE(guide);
        // The tap animation is stopped first, so that the angles and scale read below are those
        // chosen for the position.
        guide->handClickAnim->Stop();
        const auto euler = guide->handClickTrans->LocalEulerAngles();
        // Angles are compared with a tolerance because they go through rotation arithmetic; the
        // scale is plainly 1 or -1 and is compared exactly.
        EXPECT_NEAR(euler.y, c.euler.y, 0.01) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(euler.z, c.euler.z, 0.01) << c.at.x << "," << c.at.y;
        EXPECT_EQ(guide->handClickTrans->LocalScale().x, c.scale.x) << c.at.x << "," << c.at.y;
        guide->Close();
        engine::DestroyImmediate(target->GetGameObject());
    }
    engine::DestroyImmediate(cameras->GetGameObject());
    engine::DestroyImmediate(camObject);
}

// The loading dialog belongs to a scene change that will not finish here. It has to close on the
// failure, or it would go on covering the home screen.
TEST_F(GuideDialogsTest, AFailedSceneChangeClosesTheLoadingDialog) {
    auto* entry = engine::GameObject::Create("LandEntry", canvas->GetTransform())->AddComponent<LandEntry>();
    entry->target = LandType::Activity;  // its scene is not registered here
    // Capturing starts before the click, since the failure may be logged as early as the click
    // itself.
    engine::LogCapture log;
    entry->OnClick();
    Run(1);
    EXPECT_FALSE(Showing<PlayGameLoadingDialog>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "land entry: entering land type 3 failed"));
}

}  // namespace

namespace {

// The pass counter and the hand are probed around the 2.8 s boundary: 2.75 s is still in the first
// pass and 2.85 s is in the second.
TEST_F(GuideDialogsTest, TheDragLoopRunsTwoPointEightSecondsAPassUntilAPress) {
    DragGuideDialog::RegisterTemplate();
    auto context = std::make_shared<DragGuideContext>();
    context->From = {0, 0, 0};
    context->To = {300, 0, 0};
    context->SortingOrder = 5;
    auto* drag = DialogUtil::ShowDialog<DragGuideDialog>(context);
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->GetGameObject()->GetComponent<engine::ui::Canvas>()->sortingLayerName, "UI");
    Run(0.05f);
    EXPECT_EQ(drag->passes, 1);
    Run(2.7f);  // 2.75 s
    EXPECT_EQ(drag->passes, 1);
    EXPECT_FALSE(drag->handClickTrans->GetGameObject()->ActiveSelf());  // the pause after the hand left
    Run(0.1f);  // 2.85 s: the second pass
    EXPECT_EQ(drag->passes, 2);
    EXPECT_TRUE(drag->handClickTrans->GetGameObject()->ActiveSelf());
    // At 4.05 s the second pass is 1.25 s old, so the hand has left x = 0 on its way to 300.
    Run(1.2f);  // mid-move
    EXPECT_GT(drag->handClickTrans->Position().x, 0.f);
    engine::InputDriver input;
    // The press alone closes the dialog; no release is sent.
    input.Down({10, 10});
    Run(0.05f);
    EXPECT_FALSE(Showing<DragGuideDialog>());
}

}  // namespace

namespace {

// With a delay of 1 s and a duration of 2 s, the text is absent at 0.9 s, up at 1.1 s and gone by
// 3.2 s. The task completes only after the text has closed itself.
TEST_F(GuideDialogsTest, ADelayedTextShowsLateAndClosesItself) {
    auto task = GuideDialogs::ShowGuideDialogDelayCancel("soon", {0, 100}, 1.f, 2.f);
    Run(0.9f);
    EXPECT_EQ(CommonGuideDialog::Current(), nullptr);
    Run(0.2f);
    auto* shown = CommonGuideDialog::Current();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text->text, "soon");
    Run(2.1f);
    EXPECT_EQ(CommonGuideDialog::Current(), nullptr);
    EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
