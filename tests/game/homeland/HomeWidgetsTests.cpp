// The home screen's widgets: the account level from the experience, the gain tip's two forms and
// timings, and the resource rows built from the page table with their display conditions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/kit/ui/BubbleShowAnims.h"
#include "game/kit/TipsBubbleBase.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/items/ui/ResGetTip.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "model/Component.h"
#include "model/Resource.h"
#include "model/SocialMail.h"

namespace homeland_test {
namespace {

using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState;

// Runs on the homeland fixture plus a small account level table. The gain tip and bubble fixtures
// derive from it, so their SetUp and TearDown have to call this class's versions.
class HomeWidgetsTest : public HomelandFixture {
protected:
    // The base SetUp has to come first: it resets ConfigTables, which would throw away an account
    // table filled in earlier.
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::Account = std::make_shared<::Core::Model::Account::AccountCfgBundle>();
        ConfigTables::Account->accountLevelCfg.emplace();
        // Levels meet without gaps: 1 covers 0 to 100, 2 covers 100 to 300, 3 starts at 300. The
        // end of -1 marks the last level as open, which the widget shows as full with the text
        // "Max".
        for (auto [lv, start, end] : {std::tuple{1, 0, 100}, std::tuple{2, 100, 300}, std::tuple{3, 300, -1}}) {
            auto cfg = std::make_shared<::Core::Model::Account::AccountLevelCfg>();
            cfg->lv = lv;
            cfg->start = start;
            cfg->end = end;
            ConfigTables::Account->accountLevelCfg->push_back(cfg);
        }
    }
    // Wires just the two texts. The icon stays unset, and the landing test relies on that when it
    // expects (0, 0, 0).
    PlayerLevelState* Level() {
        auto* go = engine::GameObject::Create("PlayerLevel");
        auto* level = go->AddComponent<PlayerLevelState>();
        level->levelText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Lv", go->GetTransform())->AddComponent<engine::ui::Text>());
        level->levelExpText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Exp", go->GetTransform())->AddComponent<engine::ui::Text>());
        return level;
    }
};

TEST_F(HomeWidgetsTest, TheLevelFollowsTheExperience) {
    // A level holds its start but not its end, so 299 is still level 2 while 300 is already level
    // 3. Progress and text count from the level's start: 200 gives (200 - 100) / (300 - 100) = 0.5
    // and "100/200".
    struct Case {
        int64_t exp;
        int32_t level;
        float progress;
        const char* text;
    } cases[] = {{0, 1, 0.f, "0/100"}, {200, 2, 0.5f, "100/200"}, {299, 2, 0.995f, "199/200"}, {300, 3, 1.f, "Max"}, {5000, 3, 1.f, "Max"}};
    auto* level = Level();
    level->Init();
    int64_t held = 0;
    for (const auto& c : cases) {
        // Give adds to what is held, so only the difference to the previous case is given: 0, 200,
        // 99, 1 and 4700. The total then equals the case's experience.
        Give(AccountLevelLookup::ExpItemKey, c.exp - held);
        held = c.exp;
        level->Init();
        EXPECT_EQ(level->shownLevel, c.level) << c.exp;
        EXPECT_NEAR(level->shownProgress, c.progress, 1e-4) << c.exp;
        EXPECT_EQ(level->levelExpText->text, c.text) << c.exp;
        EXPECT_EQ(level->levelText->text, std::to_string(c.level)) << c.exp;
    }
    // A level without width is full; experience no level holds keeps what is shown (warned).
    (*ConfigTables::Account->accountLevelCfg)[2]->end = 300;
    // Level 3 now runs from 300 to 300 and so contains nothing. With 5000 held the lookup finds no
    // level, and the expectations below check that the previous level and text survive beside the
    // warning.
    engine::LogCapture log;
    level->Init();
    EXPECT_EQ(level->shownLevel, 3);
    EXPECT_EQ(level->levelExpText->text, "Max");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no account level holds experience 5000"));
    // This refers to the config object, not to the vector's slot, so it stays valid when the
    // push_back below reallocates the vector. The pushed entry is a separate copy, and widening
    // its end to 5001 leaves this one without width.
    auto& last = *(*ConfigTables::Account->accountLevelCfg)[2];
    last.start = 5000;
    last.end = 5000;
    ConfigTables::Account->accountLevelCfg->push_back(std::make_shared<::Core::Model::Account::AccountLevelCfg>(last));
    ConfigTables::Account->accountLevelCfg->back()->end = 5001;
    last.end = 5000;
    level->Init();
    EXPECT_EQ(level->shownLevel, 3);  // the widthless level holds nothing; the next one does
    // Both entries carry level 3, so the number alone can't tell them apart. The progress does:
    // the copy from 5000 to 5001 gives (5000 - 5000) / 1 = 0, where a full level would give 1.
    EXPECT_FLOAT_EQ(level->shownProgress, 0.f);
}

// The particle belongs to a change seen while the widget is open. Opening it, even a second time,
// takes the current experience as the baseline and plays nothing.
TEST_F(HomeWidgetsTest, AnExperienceChangePlaysTheParticleOnce) {
    auto* level = Level();
    UiEntity* entity = level;
    entity->Init();  // opened by the home screen
    entity->Release();
    entity->Init();
    EXPECT_EQ(level->particlePlays, 0);
    // No refresh is called here: the open widget watches the bag and reacts to the gift itself.
    // 150 lies between 100 and 300, hence level 2.
    Give(AccountLevelLookup::ExpItemKey, 150);
    EXPECT_EQ(level->particlePlays, 1);
    EXPECT_EQ(level->shownLevel, 2);
    level->RefreshIfChanged();  // nothing new
    EXPECT_EQ(level->particlePlays, 1);
    entity->Release();
    // The experience does change, to 151, but the released widget no longer watches the bag, so
    // the count stays at 1.
    Give(AccountLevelLookup::ExpItemKey, 1);
    EXPECT_EQ(level->particlePlays, 1);
}

// Open, the level is the experience's live fly target: a batch start refreshes it once, the
// landing point is the override, else the icon; released, it leaves the registry.
TEST_F(HomeWidgetsTest, TheOpenLevelReceivesFlyingExperience) {
    auto* level = Level();
    UiEntity* entity = level;
    entity->Init();
    EXPECT_EQ(CollectTargetRegistry::Find(PlayerLevelState::kPlayerExp), level);
    EXPECT_TRUE(level->IsActive());
    EXPECT_EQ(level->LandingPosition(), (engine::Vector3{0, 0, 0}));  // no icon
    level->SetLandingPoint(engine::Vector3{1, 2, 3});
    EXPECT_EQ(level->LandingPosition(), (engine::Vector3{1, 2, 3}));

    entity->Release();  // stop watching the bag: only the flight refreshes
    // Release took the level out of the registry, so it is put back by hand. That leaves the
    // registry as the single route to a refresh, and the gift below changes nothing until the
    // targets are notified.
    CollectTargetRegistry::Register(PlayerLevelState::kPlayerExp, level);
    Give(AccountLevelLookup::ExpItemKey, 150);
    EXPECT_EQ(level->particlePlays, 0);
    CollectTargetRegistry::NotifyTargets(PlayerLevelState::kPlayerExp);
    // The second notification finds the experience unchanged since the first, so the particle
    // count stays at 1.
    CollectTargetRegistry::NotifyTargets(PlayerLevelState::kPlayerExp);
    EXPECT_EQ(level->particlePlays, 1);
    EXPECT_EQ(level->shownLevel, 2);
    // Undoes the manual registration, so that the Init and Release below are judged on their own
    // entry and not on a leftover one.
    CollectTargetRegistry::Remove(PlayerLevelState::kPlayerExp, level);

    entity->Init();
    entity->Release();
    // Targets may give null when nothing is registered under the key, so a missing list and a list
    // without this level both count as having left.
    const auto* left = CollectTargetRegistry::Targets(PlayerLevelState::kPlayerExp);
    EXPECT_TRUE(!left || std::find(left->begin(), left->end(), level) == left->end());
    EXPECT_FALSE(level->IsActive());
}

// Puts a gain tip and its own event bus on the manual clock. Tests publish a gain, advance time
// with Run and read the text and alpha.
class GainTipTest : public HomeWidgetsTest {
protected:
    // The bus is in place before the tip goes active, and the tip's object stays inactive until
    // its references are set, so activation finds everything it needs. Following the head is
    // switched off here; the glide test turns it on again.
    void SetUp() override {
        HomeWidgetsTest::SetUp();
        busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        auto* go = engine::GameObject::Create("ResGetTip");
        go->AddComponent<engine::ui::RectTransform>();
        go->SetActive(false);
        tip = go->AddComponent<ResGetTip>();
        tip->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(go->AddComponent<engine::ui::CanvasGroup>());
        tip->text = engine::Ref<engine::ui::RichText>(go->AddComponent<engine::ui::RichText>());
        tip->isUpdatePos = false;
        go->SetActive(true);
    }
    // Reverse order of creation: the tip goes while the bus it listens to still exists, and the
    // base fixture's clock and tables go last.
    void TearDown() override {
        engine::DestroyImmediate(tip->GetGameObject());
        engine::DestroyImmediate(busObject);
        HomeWidgetsTest::TearDown();
    }
    // An added value of 0 selects the plain form, which shows the amount as the gain. Otherwise
    // the amount is the total after the gain: Publish(5, 105) starts from 105 - 5 = 100 and counts
    // up to 105.
    void Publish(int64_t added, int64_t amount) {
        ResGetTipEvent e;
        e.Added = added;
        e.Amount = amount;
        bus->Publish(e);
    }
    float Alpha() const { return tip->canvasGroup->alpha; }
    engine::GameObject* busObject = nullptr;
    EngineEventBus* bus = nullptr;
    ResGetTip* tip = nullptr;
};

// Samples the alpha on both sides of each phase: 0 at the event, full by 0.31 s, still full at
// 1.49 s, still visible at 1.98 s and gone by 2.02 s. The 10 ms frames keep the samples close to
// those edges.
TEST_F(GainTipTest, ThePlainFormHoldsAndFadesInTwoSeconds) {
    Publish(0, 25);
    EXPECT_EQ(tip->text->text, "+25");
    EXPECT_EQ(Alpha(), 0.f);
    Run(0.31f, 0.01f);
    EXPECT_NEAR(Alpha(), 1.f, 1e-4);
    EXPECT_NEAR(tip->GetTransform()->LocalScale().x, 1.8f, 1e-3);
    Run(1.18f, 0.01f);  // 1.49 s
    EXPECT_NEAR(Alpha(), 1.f, 1e-4);
    Run(0.49f, 0.01f);  // 1.98 s
    EXPECT_GT(Alpha(), 0.f);
    Run(0.04f, 0.01f);
    EXPECT_EQ(Alpha(), 0.f);
    struct Case {
        int64_t amount;
        const char* text;
    } cases[] = {{12345, "+12.3K"}, {1500000, "+1.5M"}};
    // Larger gains are shortened to one decimal with a suffix, so 12345 reads 12.3K. Each event
    // also replaces the tip that the one before it started.
    for (const auto& c : cases) {
        Publish(0, c.amount);
        EXPECT_EQ(tip->text->text, c.text) << c.amount;
    }
}

TEST_F(GainTipTest, TheRunningTotalCountsUpBesideTheGreenGain) {
    Publish(5, 105);
    EXPECT_EQ(tip->text->text, "100 <size=24><color=#1BFF00>+5</color></size>");
    // 0.3 s of fade-in and 0.6 s of counting, plus one frame of margin so the last step has
    // landed. The green gain stays at +5 while the total beside it moves.
    Run(0.3f + 0.6f + 0.01f, 0.01f);
    EXPECT_EQ(tip->counted, 105);
    EXPECT_EQ(tip->text->text, "105 <size=24><color=#1BFF00>+5</color></size>");
    Run(0.6f + 0.48f, 0.01f);  // 1.99 s
    EXPECT_GT(Alpha(), 0.f);
    Run(0.02f, 0.01f);
    EXPECT_EQ(Alpha(), 0.f);
    // A second event replaces the first at once; totals beyond 32 bits stay whole.
    Publish(5, 105);
    // Half a second in, the first tip is visible, so the alpha of 0 after the next event shows a
    // restart and not a continuation.
    Run(0.5f, 0.01f);
    Publish(3'000'000, 5'000'000'000);
    EXPECT_EQ(Alpha(), 0.f);
    // The starting total is 5000000000 - 3000000 = 4997000000, above the 4294967295 that 32 bits
    // can hold. The total is written out in full; only the gain is shortened.
    EXPECT_EQ(tip->text->text, "4997000000 <size=24><color=#1BFF00>+3M</color></size>");
}

TEST_F(GainTipTest, TheTipGlidesTowardsTheHeadEveryFrameWhileVisible) {
    auto* head = engine::GameObject::Create("Head")->GetTransform();
    head->SetPosition({50, 20, 0});  // no cameras: the point as it is
    tip->head = engine::Ref<engine::Transform>(head);
    tip->rectTransform = engine::Ref<engine::ui::RectTransform>(tip->GetComponent<engine::ui::RectTransform>());
    tip->isUpdatePos = true;
    Publish(0, 25);
    // A single frame covers half of the 0.1 s glide. Out-quad gives 1 - (1 - 0.5)^2 = 0.75, so x
    // is 50 * 0.75 = 37.5.
    Run(0.05f, 0.05f);  // half the glide: 0.75 of the way (out-quad); the fade-in made it visible
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 37.5f, 1e-3f);
    Run(0.05f, 0.05f);  // visible: a new glide from where it is, again 0.75 of the rest
    // 12.5 were left to go, and 37.5 + 0.75 * 12.5 = 46.875. The next frame adds 0.75 of the
    // remaining 3.125 and reaches 49.21875.
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 46.875f, 1e-3f);
    head->SetPosition({0, 0, 0});
    Run(0.05f, 0.05f);  // the new point is taken after the frame's updates
    // The head is already at 0, yet this frame still heads for 50, because its glide was started
    // with the old point. Only the following frame turns back, leaving a quarter of 49.21875.
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 49.21875f, 1e-3f);
    Run(0.05f, 0.05f);
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 49.21875f * 0.25f, 1e-3f);
    // Ten more frames each leave a quarter of the distance, so about 12.3 shrinks to roughly
    // 0.00001, well inside the tolerance.
    Run(0.5f, 0.05f);
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.y, 0, 1e-3f);
    Run(2, 0.05f);  // faded out: no longer following
    head->SetPosition({80, 0, 0});
    Run(0.5f, 0.05f);
    EXPECT_NEAR(tip->rectTransform->anchoredPosition.x, 0, 1e-3f);
    engine::DestroyImmediate(head->GetGameObject());
}

TEST_F(HomeWidgetsTest, ARowBuildsItsPageAndShowsCountersWhenTheirConditionsHold) {
    // Stands in for the packaged counter prefab. Reordering is switched on because the landing
    // check at the end depends on it.
    engine::Template::Register("Test/Counter", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* counter = root.AddComponent<CurrencyUpdater>();
        counter->currencyText = engine::GameObject::Create("Count", root.GetTransform())->AddComponent<engine::ui::Text>();
        counter->reorderOnGetPos = true;
    });
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    for (int32_t id : {101, 201, 3601}) {
        auto m = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        m->id = id;
        ConfigTables::Res->assetsModel.Set(id, m);
    }
    auto page = std::make_shared<::Core::Model::WorldV2::Resource::ResUiCfg>();
    page->pageName = "Top";
    // The resource 777 has no entry in the assets table above, so the row has to skip it with a
    // warning and keep the order of the rest: 101, 3601, 201.
    page->resourceTypes = {101, 3601, 777, 201};
    ConfigTables::Res->resUiCfg.Set("Top", page);
    auto cond = std::make_shared<::Core::Model::WorldV2::Resource::ResUiCndCfg>();
    // The three counters cover three cases: 201 is shown only while item 501 exists, 3601 has a
    // condition entry with an empty list, and 101 has no entry at all.
    cond->itemId = 201;
    auto c = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
    c->Key = "itemExist";
    c->CheckId = 501;
    cond->displayCondition = {c};
    ConfigTables::Res->resUiCondCfg.Set(201, cond);
    auto empty = std::make_shared<::Core::Model::WorldV2::Resource::ResUiCndCfg>();
    empty->itemId = 3601;
    ConfigTables::Res->resUiCondCfg.Set(3601, empty);
    Give(101, 40);

    // The row takes its page name from the trigger above it, without the "(Clone)" suffix, so this
    // object leads to the page "Top".
    auto* trigger = engine::GameObject::Create("Top(Clone)");
    trigger->AddComponent<ResourceGroupTrigger>();
    auto* rowObject = engine::GameObject::Create("Row", trigger->GetTransform());
    // A position away from the origin, so that the later move to (0, 0) can be seen.
    rowObject->AddComponent<engine::ui::RectTransform>()->anchoredPosition = {30, 40};
    rowObject->SetActive(false);
    auto* row = rowObject->AddComponent<ResourceGroup>();
    row->prefab = engine::Template::Get("Test/Counter");
    row->container = engine::Ref<engine::ui::RectTransform>(rowObject->GetComponent<engine::ui::RectTransform>());
    row->displayMode = 2;
    // Capturing has to start before the row is activated, since activation builds the counters and
    // logs the warning.
    engine::LogCapture log;
    rowObject->SetActive(true);
    auto counters = row->Counters();
    ASSERT_EQ(counters.size(), 3u);  // the unknown 777 skipped
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "unknown resource 777"));
    EXPECT_EQ(counters[0]->ResourceKey(), 101);
    EXPECT_EQ(counters[0]->currencyText->text, "40");
    EXPECT_TRUE(counters[1]->GetGameObject()->ActiveSelf());  // an empty condition list holds
    EXPECT_FALSE(counters[2]->GetGameObject()->ActiveSelf());
    // Only the counter for 201 needs watching; an empty list can't change its answer.
    EXPECT_EQ(row->ConditionWatchers().size(), 1u);
    // The watcher reacts to the gift itself: the hidden counter appears without the row being
    // rebuilt.
    Give(501, 1);
    EXPECT_TRUE(counters[2]->GetGameObject()->ActiveSelf());
    EXPECT_EQ(counters[2]->ResourceKey(), 201);
    // Asked where rewards land, a counter goes first in its row and the row to (0, 0).
    counters[2]->LandingPosition();
    EXPECT_EQ(counters[2]->GetTransform()->GetSiblingIndex(), 0);
    EXPECT_EQ(row->container->anchoredPosition.x, 0.f);
    // showKey names the page whatever the trigger is called.
    EXPECT_EQ(row->GetShowKey(*trigger->GetComponent<ResourceGroupTrigger>()), "Top");
    row->showKey = "Main";
    EXPECT_EQ(row->GetShowKey(*trigger->GetComponent<ResourceGroupTrigger>()), "Main");
    // The row and its counters are children of the trigger and go with it.
    engine::DestroyImmediate(trigger);
}

}  // namespace
}  // namespace homeland_test

namespace homeland_test {
namespace {

// Sets up a 1000 wide bubble container with a content 200 wide, showing for 3 s. The closed
// counter records how often the close event fires, which lets tests tell one closing from two.
class TipsBubbleTest : public HomeWidgetsTest {
protected:
    void SetUp() override {
        HomeWidgetsTest::SetUp();
        root = engine::GameObject::Create("Hud");
        root->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 1000};
        canvas = root->AddComponent<engine::ui::Canvas>();
        auto* go = engine::GameObject::Create("Bubble", root->GetTransform());
        go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 400};
        // Inactive until the references and sizes are set, because the limits checked by the first
        // test are worked out from the container and content widths.
        go->SetActive(false);
        bubble = go->AddComponent<TipsBubbleBase>();
        bubble->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(go->AddComponent<engine::ui::CanvasGroup>());
        bubble->container = engine::Ref<engine::ui::RectTransform>(go->GetComponent<engine::ui::RectTransform>());
        auto* c = engine::GameObject::Create("Content", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        c->sizeDelta = {200, 100};
        c->anchoredPosition = {0, 60};
        bubble->content = engine::Ref<engine::ui::RectTransform>(c);
        bubble->arrow = engine::Ref<engine::ui::RectTransform>(engine::GameObject::Create("Arrow", go->GetTransform())->AddComponent<engine::ui::RectTransform>());
        bubble->showTime = 3;
        bubble->FollowTarget = false;
        bubble->onBubbleClose.Add([this] { ++closed; });
        go->SetActive(true);
    }
    void TearDown() override {
        engine::DestroyImmediate(root);
        HomeWidgetsTest::TearDown();
    }
    engine::GameObject* root = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    TipsBubbleBase* bubble = nullptr;
    int closed = 0;
};

TEST_F(TipsBubbleTest, TheArrowPointsAndTheContentStaysInside) {
    // The content may move until its edge meets the container's: 1000 / 2 - 200 / 2 = 400 to
    // either side.
    EXPECT_FLOAT_EQ(bubble->min, -400);
    EXPECT_FLOAT_EQ(bubble->max, 400);
    EXPECT_FLOAT_EQ(bubble->arrowOffset, 85);
    EXPECT_EQ(bubble->canvasGroup->alpha, 0.f);  // visible only through a show animation
    struct Case {
        // The content follows x but stops at 400; the arrow follows x but stays within 85 of the
        // content's centre. At 450 the content is at 400 and the arrow, 50 away, still points
        // exactly; at 600 the arrow stops at 400 + 85 = 485.
        float x, arrow, content;
    } cases[] = {{0, 0, 0}, {450, 450, 400}, {600, 485, 400}, {-700, -485, -400}};
    for (const auto& c : cases) {
        bubble->ShowTips(engine::Vector3{c.x, 0, 0});
        EXPECT_FLOAT_EQ(bubble->arrow->anchoredPosition.x, c.arrow) << c.x;
        EXPECT_FLOAT_EQ(bubble->content->anchoredPosition.x, c.content) << c.x;
        EXPECT_FLOAT_EQ(bubble->content->anchoredPosition.y, 60) << c.x;
    }
}

// The first call alone would end the bubble at 3 s. After the second call at 2 s it is still
// showing at 4.9 s and 5.05 s, and closed by 5.35 s, with a single close event for both calls.
TEST_F(TipsBubbleTest, AskedTwiceWithinItsTimeItLivesThatLongAfterTheSecond) {
    bubble->ShowTips(engine::Vector3{});
    Run(2, 0.01f);
    bubble->ShowTips(engine::Vector3{});
    Run(2.9f, 0.01f);
    EXPECT_TRUE(bubble->IsShowing);
    Run(0.15f, 0.01f);  // the fade has begun
    EXPECT_TRUE(bubble->IsShowing);
    Run(0.3f, 0.01f);
    EXPECT_FALSE(bubble->IsShowing);
    EXPECT_EQ(closed, 1);
    bubble->Close();  // closing a closed bubble raises nothing
    EXPECT_EQ(closed, 1);
}

TEST_F(TipsBubbleTest, APressOutsideTheContentClosesAtOnce) {
    auto* camera = engine::GameObject::Create("UICam")->AddComponent<engine::Camera>();
    canvas->worldCamera = engine::Ref<engine::Camera>(camera);
    bubble->ShowTips(engine::Vector3{});
    // Presses are given in screen coordinates, so the content's rectangle is read in the same
    // space, after ShowTips has placed it.
    const engine::Rect inside = bubble->content->ScreenRect();
    engine::InputDriver input;
    input.Down({inside.x + 5, inside.y + 5});
    input.Up({inside.x + 5, inside.y + 5});
    Run(0.05f, 0.01f);
    EXPECT_TRUE(bubble->IsShowing);
    // There is no matching release: the press alone closes the bubble. It is gone within 0.02 s,
    // sooner than the timed fade.
    input.Down({inside.x - 50, inside.y - 50});
    Run(0.02f, 0.01f);
    EXPECT_FALSE(bubble->IsShowing);
    EXPECT_EQ(closed, 1);
    // The camera is not a child of the Hud object, so TearDown would not remove it.
    engine::DestroyImmediate(camera->GetGameObject());
}

// The three show animations: where they start, that they end shown at full size, that the
// out-back ease overshoots, and that a stop freezes them.
TEST_F(HomeWidgetsTest, ShowAnimationsGrowTheContentAndFadeFromTheirStart) {
    namespace tip = Functions::UI::Bubble::Scripts::TipBubble::TipBubbleAnim;
    namespace comp = Functions::Components::Bubbles::BubbleAnim;
    // The expected alpha at 50 ms adds the covered share of the missing 0.7 to the start of 0.3: a
    // quarter gives 0.475, half gives 0.65. The variant without a fade is at 1 from the start.
    struct Case {
        const char* name;
        std::function<BubbleShowAnimBase*(engine::GameObject*)> make;
        float alpha0, scale0, alphaAt50ms;
    };
    const Case cases[] = {
        {"tip sample scale", [](engine::GameObject* go) { return go->AddComponent<tip::BubbleSampleScaleShowAnim>(); }, 0.3f, 0,
         0.3f + 0.7f * 0.25f},
        {"complex", [](engine::GameObject* go) { return go->AddComponent<comp::BubbleComplexShowAnim>(); }, 0.3f, 0.6f,
         0.3f + 0.7f * 0.5f},
        {"sample scale, no fade", [](engine::GameObject* go) { return go->AddComponent<comp::BubbleSampleScaleShowAnim>(); }, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* go = engine::GameObject::Create("Bubble");
        auto* group = go->AddComponent<engine::ui::CanvasGroup>();
        // Starting from 0 makes the values below the work of Play, including the alpha of 1 in the
        // variant without a fade.
        group->alpha = 0;
        auto* content = engine::GameObject::Create("Content", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        BubbleShowAnimBase* anim = c.make(go);
        anim->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
        anim->content = engine::Ref<engine::ui::RectTransform>(content);
        anim->Play();
        EXPECT_FLOAT_EQ(group->alpha, c.alpha0);
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_FLOAT_EQ(content->GetTransform()->LocalScale().x, c.scale0);
        Run(0.05f, 0.05f);
        EXPECT_NEAR(group->alpha, c.alphaAt50ms, 1e-3f);
        float peak = 0;
        // Looks at every 10 ms frame from 60 to 200 ms, since the overshoot above full size is
        // brief and a single sample could miss it.
        for (int i = 0; i < 15; ++i) {
            Run(0.01f, 0.01f);
            peak = std::max(peak, content->GetTransform()->LocalScale().x);
        }
        EXPECT_GT(peak, 1.f);  // out-back
        Run(0.1f, 0.01f);
        EXPECT_FALSE(anim->Playing());
        EXPECT_FLOAT_EQ(group->alpha, 1);
        EXPECT_NEAR(content->GetTransform()->LocalScale().x, 1, 1e-4f);

        anim->Play();
        // Stops the second run partway, at 0.1 s. Another 0.3 s would be enough to finish it, so
        // an unchanged scale shows that Stop leaves the content where it was.
        Run(0.1f, 0.05f);
        const float frozen = content->GetTransform()->LocalScale().x;
        anim->Stop();
        Run(0.3f, 0.05f);
        EXPECT_EQ(content->GetTransform()->LocalScale().x, frozen);
        engine::DestroyImmediate(go);
    }
}

TEST_F(HomeWidgetsTest, ABubbleShowsThroughItsAnimationAndPlayOnEnableReplays) {
    auto* go = engine::GameObject::Create("Bubble");
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {1000, 400};
    go->SetActive(false);
    auto* group = go->AddComponent<engine::ui::CanvasGroup>();
    auto* content = engine::GameObject::Create("Content", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
    content->sizeDelta = {200, 100};
    // The bubble gets no reference to the animation; sharing the object is the link. Reaching
    // alpha 1 after ShowTips shows that the bubble played it.
    auto* anim = go->AddComponent<Functions::Components::Bubbles::BubbleAnim::BubbleComplexShowAnim>();
    anim->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
    anim->content = engine::Ref<engine::ui::RectTransform>(content);
    auto* bubble = go->AddComponent<TipsBubbleBase>();
    bubble->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
    bubble->container = engine::Ref<engine::ui::RectTransform>(go->GetComponent<engine::ui::RectTransform>());
    bubble->content = engine::Ref<engine::ui::RectTransform>(content);
    bubble->arrow = engine::Ref<engine::ui::RectTransform>(engine::GameObject::Create("Arrow", go->GetTransform())->AddComponent<engine::ui::RectTransform>());
    go->SetActive(true);
    EXPECT_EQ(group->alpha, 0.f);
    bubble->ShowTips(engine::Vector3{});
    Run(0.3f, 0.01f);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    bubble->Close();
    EXPECT_EQ(group->alpha, 0.f);
    EXPECT_FALSE(anim->Playing());

    anim->playOnEnable = true;
    // Enabling acts on the change from inactive to active, so the object is switched off first.
    // The alpha then jumps from 0 to 0.3, the start of this animation, without a ShowTips call.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0.3f);
    EXPECT_TRUE(anim->Playing());
    engine::DestroyImmediate(go);
}

}  // namespace
}  // namespace homeland_test
