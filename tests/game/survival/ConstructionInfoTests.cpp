// The construction panel: its cost entries (missing amounts in 64 bits, the tick once complete, an
// unchanged amount doing nothing) and their list, the timer bar and the time left, and the panel's
// binding to a building's upgrade data (a rebind drops the former handlers).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/LayoutGroup.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/homeland/ModelAliases.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/ui/ConstructionInfo.h"
#include "game/survival/ui/ConstructionTopInfo.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

namespace {

// Holds one cost entry with the three parts the entry tests read: the count text, the tick and the
// find icon. Each part sits on its own child object, so it can be switched off without switching
// off the entry.
class ConstructionInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On a manual clock, so animations advance by the ticks that Run gives them and not by
        // real time.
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
        // The slack of 1e-5 keeps rounding in the summed float from adding a step, so Run(0.25f)
        // makes 25 ticks of 0.01.
        for (float t = 0; t < seconds - 1e-5f; t += 0.01f) player_->Tick(0.01f);
    }
    std::unique_ptr<engine::Player> player_;
    ConstructionCostInfoItem* item = nullptr;
};

TEST_F(ConstructionInfoTest, TheEntryShowsWhatIsMissingAndTicksWhenComplete) {
    struct Case {
        // The count text is required less shown, never below zero: 40 of 100 reads 60, and 150 of
        // 100 reads 0.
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
        // The same entry is set up again for each row, so it has to switch both ways: after the
        // complete third row, the fourth must bring back the count and the find icon and hide the
        // tick.
        item->Setup(101, c.shown, c.required);
        EXPECT_EQ(item->resCntText->text, c.count);
        EXPECT_EQ(item->Done(), c.done);
        EXPECT_EQ(item->findIcon->ActiveSelf(), !c.done);
        EXPECT_EQ(item->PurchaseOverIcon->ActiveSelf(), c.done);
        // The count's object is switched off once complete, yet its text is still written, which
        // is why the check above reads "0" there.
        EXPECT_EQ(item->resCntText->GetGameObject()->ActiveSelf(), !c.done);
    }
}

TEST_F(ConstructionInfoTest, TheTickPopsInAndAnUnchangedAmountDoesNothing) {
    item->Setup(101, 40, 100);
    item->UpdateShown(100);
    // Read before any tick: going from 40 to 100 starts the tick at scale 0, and it has to be full
    // size 0.25 s later.
    EXPECT_FLOAT_EQ(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 0);
    Run(0.25f);
    EXPECT_NEAR(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 1, 1e-4f);
    item->UpdateShown(100);  // no second pop
    // Read without running the clock, since a pop that started over would stand at scale 0 right
    // now.
    EXPECT_NEAR(item->PurchaseOverIcon->GetTransform()->LocalScale().x, 1, 1e-4f);
}

// A tap on a cost bubble leads to a source of its resource only while something is missing (with
// no land holding a source, the guide's "nothing found" tip is what shows).
TEST_F(ConstructionInfoTest, ATapLeadsToASourceOnlyWhileTheResourceIsMissing) {
    const std::string notFound = engine::Localization::Get(SourceGuide::kNotFoundTip);
    // Clears the recorded tips before the tap, so each call judges its own tap and not a tip left
    // by an earlier one.
    auto tapShowsTip = [&] {
        TipManager::Reset();
        item->ClickAction();
        return std::find(TipManager::Shown.begin(), TipManager::Shown.end(), notFound) != TipManager::Shown.end();
    };
    item->Setup(101, 40, 100);
    // An assert, because the helper calls the action without checking it.
    ASSERT_TRUE(item->ClickAction);
    EXPECT_TRUE(tapShowsTip());
    item->UpdateShown(100);
    EXPECT_FALSE(tapShowsTip());  // complete: nothing
    // Moves the completed entry on to another resource: being complete for 101 must not keep the
    // tap dead for 202, which still lacks 3.
    item->Setup(202, 0, 3);
    EXPECT_TRUE(tapShowsTip());
    TipManager::Reset();
}

// The text is max less current, in seconds: 3600 - 3475 leaves 125, shown as "2m 5s", and 172800 -
// 86400 leaves one day. A current beyond max, such as 4000 of 3600, reads as nothing left and not
// as a negative time.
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

// A timer bar that counts its animated steps.
class CountingProgress : public ConstructionProgressInfo {
public:
    int animated = 0;
    void SetValueAnimated(int64_t value, int64_t maximum) override {
        // Counts the call and then lets the base do its work, so the tests can tell how many
        // handlers a countdown tick reached while the bar behaves as usual.
        ++animated;
        ConstructionProgressInfo::SetValueAnimated(value, maximum);
    }
};

// Adds to the single entry a whole panel with its cost list, timer bar and fill-up bubble, plus
// what the panel draws on: a fixed server time, an event bus and a template for the cost entries.
class ConstructionTopInfoTest : public ConstructionInfoTest {
protected:
    // The server time in these tests. With a duration of 3600, an end time of kNow + 125 means
    // 3600 - 125 = 3475 seconds have passed.
    static constexpr int64_t kNow = 1'700'000'000;
    void SetUp() override {
        ConstructionInfoTest::SetUp();
        TimeKit::SetupServerTimeGetter([] { return kNow; });
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        // Registered before the panel asks for "CostItem" by name below. Each entry built from it
        // gets its own text and icons, so entries can be checked independently.
        engine::Template::Register("CostItem", [](engine::GameObject& root) {
            auto* entry = root.AddComponent<ConstructionCostInfoItem>();
            entry->resCntText = engine::Ref<engine::ui::Text>(
                engine::GameObject::Create("Count", root.GetTransform())->AddComponent<engine::ui::Text>());
            entry->PurchaseOverIcon = engine::Ref<engine::GameObject>(engine::GameObject::Create("Tick", root.GetTransform()));
            entry->findIcon = engine::Ref<engine::GameObject>(engine::GameObject::Create("Find", root.GetTransform()));
        });
        auto* go = engine::GameObject::Create("TopInfo");
        top = go->AddComponent<ConstructionTopInfo>();
        top->costInfo = engine::GameObject::Create("Costs", go->GetTransform())->AddComponent<ConstructionCostInfo>();
        top->costInfo->infoItem = engine::Template::Get("CostItem");
        top->costInfo->infoRoot = top->costInfo->GetGameObject()->AddComponent<engine::ui::RectTransform>();
        auto* bar = engine::GameObject::Create("Progress", go->GetTransform());
        progress = bar->AddComponent<CountingProgress>();
        // The panel gets the counting bar in place of a plain one; its animated steps are counted
        // because SetValueAnimated is virtual.
        top->progressInfo = progress;
        top->fillUpRoot = engine::GameObject::Create("FillUp", go->GetTransform());
        top->horizontalLayoutGroup = go->AddComponent<engine::ui::HorizontalLayoutGroup>();
        // The first value is the bottom padding with the fill-up bubble shown, the second the
        // padding without it.
        top->layoutBottomPadding = {24, 6};
    }
    void TearDown() override {
        // The time getter and the texts are static state that outlasts the fixture, so both are
        // put back before the next test.
        TimeKit::SetupServerTimeGetter(nullptr);
        engine::Localization::Clear();
        ConstructionInfoTest::TearDown();
    }
    // A building at `level` of 2 levels whose next level needs 100 of 101 and 5 of 102 over an
    // hour, upgrading when `endTime` is set.
    static std::unique_ptr<BuildingUpgradeModel> Model(int32_t level, int32_t endTime, int32_t id = 500) {
        auto m = std::make_unique<BuildingUpgradeModel>();
        m->Element.basic = std::make_shared<homeland_model::ElementData>();
        m->Element.basic->id = id;
        m->Element.basic->levelStage->lv.SetValue(level);
        m->Element.basic->levelStage->endTime.SetValue(endTime);
        m->Info = std::make_shared<homeland_model::ElementInfoProfile>();
        m->Info->basic->id = id;
        // The building's name is looked up under "name_" followed by this id, which is why the
        // language test sets "name_depot".
        m->Info->attr->modelId = "depot";
        m->Info->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        for (int32_t lv = 1; lv <= 2; ++lv) {
            auto cfg = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementLevelCfg>();
            cfg->lv = lv;
            cfg->duration = 3600;
            cfg->requiredItems[101] = 100;
            cfg->requiredItems[102] = 5;
            m->Info->attr->level->levelV2.push_back(cfg);
        }
        // The entry is the first level's whatever `level` is. It is a plain pointer into the list
        // that Info owns, so it is good only while that list keeps the element.
        m->SetLevelEntry(m->Info->attr->level->levelV2[0].get());
        return m;
    }
    static ConstructionCostInfoItem* Entry(ConstructionTopInfo* t, int32_t key) {
        const auto* e = t->costInfo->Items().Find(key);
        // Null when the list has no entry for the key, so a test that can meet this asserts before
        // it reads the entry.
        return e ? e->Get() : nullptr;
    }
    ConstructionTopInfo* top = nullptr;
    CountingProgress* progress = nullptr;
};

// Item 101 has 40 of 100 invested and shows 60; 102 has no invested amount, which counts as zero,
// and shows all 5.
TEST_F(ConstructionTopInfoTest, TheCostListHasOneEntryPerRequiredItemAndFollowsTheShownAmounts) {
    auto m = Model(1, 0);
    m->investedShown[101] = 40;
    top->Init(m.get());
    ASSERT_EQ(top->costInfo->Items().Count(), 2);
    EXPECT_EQ(Entry(top, 101)->resCntText->text, "60");
    EXPECT_EQ(Entry(top, 102)->resCntText->text, "5");
    EXPECT_TRUE(top->costInfo->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(progress->GetGameObject()->ActiveSelf());  // no timer runs
    // Set on the model and not on the panel, so the entry completes only if the binding passes the
    // change on.
    m->SetProgress(101, 100);
    EXPECT_TRUE(Entry(top, 101)->Done());
    m->SetProgress(103, 7);  // no entry for it: ignored
    EXPECT_EQ(top->costInfo->Items().Count(), 2);
    top->costInfo->UpdateShown(102, 5'000'000'000LL);  // not cut to 32 bits
    EXPECT_TRUE(Entry(top, 102)->Done());
    // A level that no longer needs 102 keeps its entry; the list is not rebuilt.
    ConstructionCostInfoItem* first = Entry(top, 101);
    m->Info->attr->level->levelV2[0]->requiredItems.Remove(102);
    top->Init(m.get());
    EXPECT_EQ(Entry(top, 101), first);
    EXPECT_EQ(top->costInfo->Items().Count(), 2);
}

TEST_F(ConstructionTopInfoTest, ARebindDropsTheFormerDataHandlers) {
    auto a = Model(1, static_cast<int32_t>(kNow + 125));
    top->Init(a.get());
    // Binding the same data twice must leave one set of handlers: the single tick below has to
    // give one animated step, where a doubled handler would give two.
    top->Init(a.get());  // the same data again
    EXPECT_EQ(progress->current, 3475);
    EXPECT_EQ(progress->max, 3600);
    EXPECT_TRUE(progress->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(top->costInfo->GetGameObject()->ActiveSelf());
    a->countdownTick.Invoke(125);
    EXPECT_EQ(progress->animated, 1);

    auto b = Model(1, 0, 501);
    top->Init(b.get());
    // Fires all three signals of the former data: the countdown, the end time and the progress.
    // None may reach the panel, which now shows b.
    a->countdownTick.Invoke(124);
    a->Element.basic->levelStage->endTime.SetValue(0);
    a->SetProgress(101, 100);
    EXPECT_EQ(progress->animated, 1);
    // Both models use item 101, so a handler left over from `a` would complete this entry with its
    // 100 although b has nothing invested.
    EXPECT_FALSE(Entry(top, 101)->Done());
    EXPECT_TRUE(top->costInfo->GetGameObject()->ActiveSelf());
    // The bound data's end time switches the timer bar on.
    b->Element.basic->levelStage->endTime.SetValue(static_cast<int32_t>(kNow + 60));
    EXPECT_TRUE(progress->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(top->costInfo->GetGameObject()->ActiveSelf());
    b->countdownTick.Invoke(60);
    // One more step than before, so b has a single handler as well.
    EXPECT_EQ(progress->animated, 2);
}

// While upgrading the hidden cost list is not made; it is made with the amounts shown by then
// when it is first shown or one of its entries is asked for, once per binding.
TEST_F(ConstructionTopInfoTest, TheCostListIsMadeWhenFirstShownOrAskedFor) {
    // Each pair is a label for failure messages and one way to bring the list into being. All
    // three must end with the same entries and amounts.
    const std::pair<const char*, std::function<void(BuildingUpgradeModel&)>> reveals[] = {
        {"the upgrade ends", [](BuildingUpgradeModel& m) { m.Element.basic->levelStage->endTime.SetValue(0); }},
        {"the panel is shown", [this](BuildingUpgradeModel&) { top->ShowCostPanel(true); }},
        {"an icon is punched", [this](BuildingUpgradeModel&) {
             engine::Vector3 at;
             EXPECT_TRUE(top->PunchCostIcon(101, &at));
         }},
    };
    {
        // Runs before the loop because entries stay in the list after Unbind; once a round has
        // made them, a count of 0 could no longer be seen.
        auto m = Model(1, static_cast<int32_t>(kNow + 125), 600);
        top->Init(m.get());
        EXPECT_EQ(top->costInfo->Items().Count(), 0);
        top->Unbind();
    }
    // Each round binds new data to the entries the rounds before made.
    for (const auto& [reveal, make] : reveals) {
        auto m = Model(1, static_cast<int32_t>(kNow + 125), 600);
        top->Init(m.get());
        EXPECT_FALSE(top->costInfo->GetGameObject()->ActiveSelf()) << reveal;
        // Invested while the list is still hidden. The amount must not be lost: 100 - 40 has to
        // read 60 once the list appears.
        m->SetProgress(101, 40);
        make(*m);
        ASSERT_NE(Entry(top, 101), nullptr) << reveal;
        // From the second round on, the entry still carries the 30 of the round before, so 60
        // shows that the new binding filled it again.
        EXPECT_EQ(Entry(top, 101)->resCntText->text, "60") << reveal;
        EXPECT_EQ(top->costInfo->Items().Count(), 2) << reveal;
        ConstructionCostInfoItem* first = Entry(top, 101);
        m->SetProgress(101, 70);
        // Asking for the list again keeps the same entry object, which has already followed the
        // progress to 100 - 70 = 30.
        top->ShowCostPanel(true);
        EXPECT_EQ(Entry(top, 101), first) << reveal;
        EXPECT_EQ(Entry(top, 101)->resCntText->text, "30") << reveal;
        // Ends the binding before m is destroyed at the end of the round.
        top->Unbind();
    }
}

// At level 0 with 100 s left to run, Init leaves both the timer bar and the cost list switched
// off. A level 1 building with a running end time gets the bar, so the end time alone does not
// decide it.
TEST_F(ConstructionTopInfoTest, AFirstConstructionShowsItsCostsNotATimer) {
    auto m = Model(0, static_cast<int32_t>(kNow + 100));
    top->Init(m.get());
    EXPECT_FALSE(progress->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(top->costInfo->GetGameObject()->ActiveSelf());
}

// Checked both ways, because hiding the bubble has to write the smaller padding back: 24 while
// shown, 6 after.
TEST_F(ConstructionTopInfoTest, TheFillUpBubbleSetsTheBottomPadding) {
    top->ShowFillUp(true);
    EXPECT_TRUE(top->fillUpRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(top->horizontalLayoutGroup->padding.bottom, 24);
    top->ShowFillUp(false);
    EXPECT_FALSE(top->fillUpRoot->ActiveSelf());
    EXPECT_FLOAT_EQ(top->horizontalLayoutGroup->padding.bottom, 6);
}

TEST_F(ConstructionTopInfoTest, ALanguageChangeRenamesTheBuildingWithoutRebinding) {
    engine::Localization::SetText("en", "name_depot", "Depot");
    engine::Localization::SetText("fr", "name_depot", "Dépôt");
    engine::Localization::SetLanguage("en");
    auto m = Model(1, static_cast<int32_t>(kNow + 125));
    top->Init(m.get());
    EXPECT_EQ(top->buildingName, "Depot");
    engine::Localization::SetLanguage("fr");
    // Published after the language is set, since the new name is looked up in the language that is
    // current by then.
    EventBusObj::Instance()->MyEventBus->Publish(EventChangeLanguage{});
    EXPECT_EQ(top->buildingName, "Dépôt");
    m->countdownTick.Invoke(124);
    // One step for one tick: the language change neither dropped the countdown handler nor added a
    // second one.
    EXPECT_EQ(progress->animated, 1);
}

// The panel outlives the data it was bound to: the site replacing its data, or going, leaves
// nothing for the panel to trip over.
TEST_F(ConstructionTopInfoTest, ThePanelOutlivesTheDataItWasBoundTo) {
    auto* go = engine::GameObject::Create("Site");
    auto* site = go->AddComponent<BuildingUpgrade>();
    site->topInfo = top;
    // SetModel takes ownership of the data and also binds the panel to it, as Data() shows.
    site->SetModel(Model(1, static_cast<int32_t>(kNow + 125)));
    EXPECT_EQ(top->Data(), site->model.get());
    // Replaces the first model, which the site owned. The panel must already point to the new one,
    // and the tick below must reach it through one handler.
    site->SetModel(Model(1, static_cast<int32_t>(kNow + 100), 501));
    EXPECT_EQ(top->Data(), site->model.get());
    site->model->countdownTick.Invoke(99);
    EXPECT_EQ(progress->animated, 1);
    // The site goes while the panel is still bound to its data, so the Init that follows has to
    // cope with a former binding whose data is no longer there.
    engine::DestroyImmediate(go);
    auto m = Model(1, 0, 502);
    top->Init(m.get());
    EXPECT_EQ(top->Data(), m.get());
    top->Unbind();
}

}  // namespace
