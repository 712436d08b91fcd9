// The remaining condition kinds over the player's record, their texts, group completion over the
// whole list (a lapsed condition is watched again; an unknown key never completes) and the phone
// app of a module.
#include <gtest/gtest.h>

#include "engine/l10n/Localization.h"
#include "game/app/ConditionService.h"
#include "game/app/GameData.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/Social.h"
#include "model/UserData.h"

namespace homeland_test {
namespace {

using Condition = ::Core::Model::Component::Condition::ConditionCfg;

// Source defaults to 0, which the set-up below gives the current land as its LandType. A case that
// omits it therefore reads that land, and a case with Source 2 finds none.
std::shared_ptr<Condition> Make(const char* key, const char* expr, int64_t value, int32_t checkId = 0, int32_t source = 0) {
    auto c = std::make_shared<Condition>();
    c->Key = key;
    c->Expr = expr;
    c->Value = value;
    c->CheckId = checkId;
    c->Source = source;
    return c;
}

class ConditionKindsTest : public HomelandFixture {
protected:
    // The base set-up has to run first, because detail_ is written here. The record is reset so
    // that counts left by an earlier test cannot satisfy a condition.
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        detail_->LandType = 0;
    }
    // The record, the module configuration and the texts are static and outlive the fixture
    // object, so they are emptied here. A text left behind would turn an expected empty string
    // into a real one in another test.
    void TearDown() override {
        GameData::Reset();
        ModuleUnlock::ModuleGuideConfig.reset();
        engine::Localization::Clear();
        HomelandFixture::TearDown();
    }
    static auto& User() { return GameData::User(); }
    // Creates the bundle on first use, since a reset record may lack it. State 1 is what
    // guide_finish accepts as finished; calling it again for the same guide writes the same value.
    void Finish(int32_t guide) {
        if (!User().moduleGuide) User().moduleGuide = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
        User().moduleGuide->guideState.SetItem(guide, 1);
    }
    // What counts is the entry under the effect's id, not a number in it: effect 30 is met by
    // being in the map, while 31 is not.
    void Activate(int32_t effect) {
        if (!User().effect) User().effect = std::make_shared<::Core::Model::WorldV2::Effect::EffectDataBundle>();
        auto data = std::make_shared<::Core::Model::WorldV2::Effect::EffectData>();
        data->effectId = effect;
        User().effect->effectMap.SetItem(effect, data);
    }
    // Sets the running total and adds nothing to it: Draws(2) followed by Draws(3) leaves 3, not
    // 5.
    void Draws(int32_t times) {
        if (!User().animal) User().animal = std::make_shared<::Core::Model::Animal::AnimalDataBundle>();
        User().animal->animalDrawTimes.SetValue(times);
    }
};

// Rows come in pairs around a boundary. With a progress of 4, ">= 4" holds and "> 4" does not.
// Presence kinds get operators that would fail as comparisons, such as guide 7 with "== 99", to
// show that the entry alone decides.
TEST_F(ConditionKindsTest, KindsComparingOrTestingPresence) {
    detail_->Data->pgCnt.SetValue(4);
    Finish(7);
    Activate(30);
    Draws(5);
    struct Case {
        std::shared_ptr<Condition> c;
        bool met;
    } cases[] = {
        {Make("land_pg", ">=", 4, 0, 0), true},
        {Make("land_pg", ">", 4, 0, 0), false},
        {Make("land_pg", ">=", 1, 0, 2), false},  // no current land of type 2: 0
        {Make("land_pg", "<", 1, 0, 2), true},
        {Make("guide_finish", "==", 99, 7), true},  // Expr and Value play no part
        {Make("guide_finish", ">", 0, 8), false},
        {Make("effect_was_activated", "<", -5, 30), true},
        {Make("effect_was_activated", "==", 1, 31), false},
        {Make("animal_draw_times", ">=", 5), true},
        {Make("animal_draw_times", "!=", 5), false},
        {Make("animal_draw_times", "=>", 5), false},  // not an operator
        {Make("no_such_kind", "==", 0), false},
    };
    // The row's key and operator go into the message, as the loop would otherwise not tell which
    // case failed. EXPECT lets the remaining rows run.
    for (const auto& c : cases) EXPECT_EQ(ConditionService::IsMet(*c.c), c.met) << *c.c->Key << " " << *c.c->Expr;
}

// Three rounds of changes: the first comes near each condition without meeting it, the second
// meets it, the third changes the record while it still holds. The counters must read 0 after the
// first and 1 at the end.
TEST_F(ConditionKindsTest, WatchersOfTheRecordFireOnceWhenTheirConditionHolds) {
    int guide = 0, effect = 0, draws = 0, progress = 0, orphan = 0;
    std::shared_ptr<ConditionService::ConditionWatcher> g, e, d, p, o;
    // The out pointer owns the watcher, so these locals must live through the whole test; a
    // watcher whose last pointer goes away takes its handlers with it.
    ASSERT_TRUE(ConditionService::Watch(*Make("guide_finish", "", 0, 7), [&] { ++guide; }, g));
    ASSERT_TRUE(ConditionService::Watch(*Make("effect_was_activated", "", 0, 30), [&] { ++effect; }, e));
    ASSERT_TRUE(ConditionService::Watch(*Make("animal_draw_times", ">=", 3), [&] { ++draws; }, d));
    ASSERT_TRUE(ConditionService::Watch(*Make("land_pg", ">=", 2), [&] { ++progress; }, p));
    HomelandContext::LandDetail = nullptr;  // started before the land's detail exists
    ASSERT_TRUE(ConditionService::Watch(*Make("land_pg", ">=", 2), [&] { ++orphan; }, o));
    // The same detail comes back, yet the last watcher found nothing to follow when it began. It
    // hears none of the later progress, although 2 and 3 would meet its condition, and it still
    // counts as watching.
    HomelandContext::LandDetail = detail_;
    // One step short in each kind: guide 6 instead of 7, effect 31 instead of 30, 2 draws of 3,
    // progress 1 of 2. The sum of the counters stays 0.
    Finish(6);
    Activate(31);
    Draws(2);
    detail_->Data->pgCnt.SetValue(1);
    EXPECT_EQ(guide + effect + draws + progress, 0);
    Finish(7);
    Activate(30);
    Draws(3);
    detail_->Data->pgCnt.SetValue(2);
    // The conditions hold still (4 draws against 3, progress 3 against 2), so a watcher that had
    // not stopped after firing would count to 2 here.
    Finish(7);
    Draws(4);
    detail_->Data->pgCnt.SetValue(3);
    EXPECT_EQ(guide, 1);
    EXPECT_EQ(effect, 1);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(progress, 1);
    EXPECT_EQ(orphan, 0);
    EXPECT_TRUE(o->IsWatching());
}

TEST_F(ConditionKindsTest, AGroupCompletesOnlyWhenTheWholeListHolds) {
    auto element = AddElement(30, 2);
    // The counter is shared by the three groups below. After the first has completed, an expected
    // 1 means that the later groups have added nothing.
    int calls = 0;
    ConditionService::WatcherList watchers;
    // The element condition holds at the start; it lapses before the item arrives.
    ASSERT_TRUE(ConditionService::WatchAll({Make("ele_lv", ">=", 2, 30), Make("itemExist", "", 0, 201)}, [&] { ++calls; },
                                           watchers));
    // Level 2 already satisfies the first condition, so a watcher is made for the missing item
    // alone.
    ASSERT_EQ(watchers.size(), 1u);
    element->levelStage->lv.SetValue(1);
    // The item's watcher fires and the whole list is tested again. The level is now 1 against a
    // required 2, so the callback is held back and the element gets a watcher of its own.
    Give(201, 1);
    EXPECT_EQ(calls, 0);  // the element is watched again
    element->levelStage->lv.SetValue(2);
    EXPECT_EQ(calls, 1);
    // The level falls below the limit and passes it again, but a completed group no longer
    // listens.
    element->levelStage->lv.SetValue(1);
    element->levelStage->lv.SetValue(3);
    EXPECT_EQ(calls, 1);

    // An unknown key never holds, so its group never completes.
    ASSERT_TRUE(ConditionService::WatchAll({Make("no_such_kind", ">=", 0), Make("itemExist", "", 0, 202)}, [&] { ++calls; },
                                           watchers));
    // The known condition is met, so its watcher fires, but the test of the whole list still fails
    // on the unknown key.
    Give(202, 1);
    EXPECT_EQ(calls, 1);

    // Stopping the group also stops the re-watch of a lapsed condition.
    auto other = AddElement(31, 2);
    ASSERT_TRUE(ConditionService::WatchAll({Make("ele_lv", ">=", 2, 31), Make("itemExist", "", 0, 203)}, [&] { ++calls; },
                                           watchers));
    other->levelStage->lv.SetValue(1);
    Give(203, 1);
    ConditionService::StopAll(watchers);
    // Item 203 is held and level 2 is reached, so the list would hold now. The silence comes from
    // the stop alone, which must also reach the watcher added when the level lapsed.
    other->levelStage->lv.SetValue(2);
    EXPECT_EQ(calls, 1);
}

// The requirement is put together from two texts: the format takes the element's name as {0} and
// the level as {1}. Model "barn" leads to the text "name_barn", hence "Barn must reach level 3".
// Without a profile, as for element 99, the value text remains and the requirement is empty.
TEST_F(ConditionKindsTest, TextsBesideConditions) {
    engine::Localization::SetText("en", "label_building_level_requirement", "{0} must reach level {1}");
    engine::Localization::SetText("en", "name_barn", "Barn");
    auto profile = AddProfile(30, 1);
    profile->attr = std::make_shared<ElementAttrInfo>();
    profile->attr->modelId = "barn";
    struct Case {
        std::shared_ptr<Condition> c;
        std::string value, requirement;
    } cases[] = {
        {Make("ele_lv", ">=", 3, 30), "Lv.3", "Barn must reach level 3"},
        {Make("ele_lv", ">=", 3, 99), "Lv.3", ""},  // no configured element
        {Make("player_lv", ">=", 12), "12", ""},
        {Make("land_pg", ">=", 4), "", ""},
        {Make("itemExist", "", 0, 201), "", ""},  // no describer
        {Make("no_such_kind", "", 0), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConditionService::GetValueText(*c.c), c.value) << *c.c->Key;
        EXPECT_EQ(ConditionService::GetRequirementText(*c.c), c.requirement) << *c.c->Key;
        EXPECT_EQ(ConditionService::GetName(*c.c), "") << *c.c->Key;
    }
    // Whether a describer exists depends on the key. Having one does not promise a result:
    // tile_unlocked has a describer, yet its icon name is empty for a tile that is absent.
    const ConditionService::IConditionDescriber* describer = nullptr;
    EXPECT_FALSE(ConditionService::TryGetDescriber(*Make("guide_finish", "", 0), describer));
    EXPECT_TRUE(ConditionService::TryGetDescriber(*Make("tile_unlocked", "", 0), describer));
    EXPECT_EQ(ConditionService::GetIconName(*Make("tile_unlocked", "==", 1, 5)), "");  // no such tile
}

TEST_F(ConditionKindsTest, ThePhoneAppOfAModule) {
    EXPECT_EQ(ModuleUnlock::GetPhoneAppConfig(ModuleType::Mail), nullptr);
    ModuleUnlock::ModuleGuideConfig = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    // The list is an optional, so it must be given a value before its size is read or an entry is
    // added.
    ModuleUnlock::ModuleGuideConfig->phoneConfig.emplace();
    for (int32_t module : {14, 7, 14}) {
        auto app = std::make_shared<::Core::Model::Phone::PhoneAppConfig>();
        app->moduleId = module;
        // The size is read before the entry is added, so the names run app0, app1, app2. Module 14
        // occurs twice, and the expected app0 shows that the first match is returned.
        app->name = "app" + std::to_string(ModuleUnlock::ModuleGuideConfig->phoneConfig->size());
        ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(app);
    }
    ASSERT_NE(ModuleUnlock::GetPhoneAppConfig(ModuleType::Mail), nullptr);
    EXPECT_EQ(ModuleUnlock::GetPhoneAppConfig(ModuleType::Mail)->name, "app0");
    EXPECT_EQ(ModuleUnlock::GetPhoneAppConfig(ModuleType::Shop), nullptr);
}

}  // namespace
}  // namespace homeland_test
