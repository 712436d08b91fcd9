// The building upgrade button's states over one building (levels 1..4; the step from level 2, entry
// 2, costs 10 wood and needs element 50 at level 2), the cost reductions and the info panel's capacity rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "game/guide/ElementLocator.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/app/ConditionService.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/homeland/ui/IconItem.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/BuildingUpgradeItems.h"
#include "game/homeland/ui/BuildingUpgradeWidgets.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "tests/ui/TapButton.h"

namespace homeland_test {
namespace {

using Condition = ::Core::Model::Component::Condition::ConditionCfg;
constexpr int32_t kWood = 201;
constexpr int32_t kBuilding = 107;
constexpr int32_t kOther = 50;

// Builds a bare level entry without price or conditions; callers add those where a test needs
// them.
std::shared_ptr<ElementLevelCfg> Level(int32_t lv, int32_t capacity = 0) {
    auto cfg = std::make_shared<ElementLevelCfg>();
    cfg->lv = lv;
    cfg->capacity = capacity;
    return cfg;
}

class UpgradeWidgetsTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        profile = AddProfile(kBuilding, 7);
        profile->attr->capability = 1;
        profile->attr->tags = {"house", "farm"};
        profile->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        for (int lv = 1; lv <= 4; ++lv) profile->attr->level->levelV2.push_back(Level(lv));
        // Index 2 is the entry for level 3. A step is priced by the entry of the level it leads
        // to, so a building at level 2 pays what is set here.
        auto& next = profile->attr->level->levelV2[2];
        next->requiredItems.Set(kWood, 10);
        auto c = std::make_shared<Condition>();
        c->Key = "ele_lv";
        c->Expr = ">=";
        c->Value = 2;
        c->CheckId = kOther;
        next->condList.push_back(c);
        // This element gets no level list, so its level cannot be raised by an upgrade. The
        // condition item test depends on that.
        AddProfile(kOther, 7)->attr->modelId = "barn";
        other = AddElement(kOther, 2);
        element = AddElement(kBuilding, 2);

        root = engine::GameObject::Create("Btn");
        button = root->AddComponent<BuildingUpgradeBtn>();
        button->btn = root->AddComponent<engine::ui::Button>();
        button->btnImage = root->AddComponent<engine::ui::Image>();
        button->btnText = engine::GameObject::Create("Text", root->GetTransform())->AddComponent<engine::ui::Text>();
        // The hint and the mark sit on child objects of their own, so either can be hidden while
        // the button stays visible.
        button->exDesc = engine::GameObject::Create("Hint", root->GetTransform())->AddComponent<engine::ui::Text>();
        button->upMark = engine::GameObject::Create("Mark", root->GetTransform());
        // Configurations are indexed by the button state. The red values 0, 0.1 and 0.2 let a test
        // tell from the text colour which one was applied.
        for (int i = 0; i < 3; ++i) button->rewardConfigs.push_back({nullptr, engine::Color{0.1f * i, 0, 0, 1}});
    }
    void TearDown() override {
        // The redraw test destroys the button itself and leaves this pointer null, so the call
        // also has to cope with null.
        engine::DestroyImmediate(root);
        HomelandFixture::TearDown();
    }

    std::shared_ptr<ElementInfoProfile> profile;
    std::shared_ptr<ElementData> element, other;
    engine::GameObject* root = nullptr;
    BuildingUpgradeBtn* button = nullptr;
};

TEST_F(UpgradeWidgetsTest, ButtonStates) {
    // The price is 10 wood, and held plus invested count together: 9 + 0 falls short, 4 + 6 is
    // enough. A shortage removes the mark but leaves the button usable, while an unmet condition
    // or the top level disables it. The hint needs an unmet condition as well as showRequire, so
    // the top level shows none.
    struct Case {
        const char* name;
        int32_t level;
        int32_t otherLevel;  // the condition wants 2
        int64_t held;
        int64_t invested;
        bool showRequire;
        UpgradeBtnState state;
        const char* text;
        bool mark, interactable, hint;
    } cases[] = {
        {"ready", 2, 2, 10, 0, true, UpgradeBtnState::CanUpgrade, "label_building_warehouse_9", true, true, false},
        {"one short", 2, 2, 9, 0, true, UpgradeBtnState::WillUpgrade, "label_building_warehouse_9", false, true, false},
        {"invested covers", 2, 2, 4, 6, true, UpgradeBtnState::CanUpgrade, "label_building_warehouse_9", true, true, false},
        {"unmet, hint", 2, 1, 10, 0, true, UpgradeBtnState::CantUpgrade, "label_building_warehouse_9", false, false, true},
        {"unmet, no hint", 2, 1, 10, 0, false, UpgradeBtnState::CantUpgrade, "label_building_warehouse_9", false, false, false},
        {"max level", 4, 2, 10, 0, true, UpgradeBtnState::CantUpgrade, "label_max_level", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is changed without raising an event, so the Init further down is what brings
        // it onto the button.
        element->levelStage->lv.SetValueWithoutEvent(c.level);
        other->levelStage->lv.SetValueWithoutEvent(c.otherLevel);
        // The rows share one element, so the 6 wood invested by one row would otherwise count for
        // the next.
        element->levelStage->investedResMap.Clear();
        if (c.invested) element->levelStage->investedResMap.SetItem(kWood, c.invested);
        // Sets an absolute count, where Give adds to what is there, so each row starts from its
        // own stock.
        ItemStorageOps::SetCount(*base_, kWood, c.held);
        button->Init(kBuilding, c.showRequire);
        EXPECT_EQ(button->State(), c.state);
        EXPECT_EQ(button->btnText->text, c.text);
        EXPECT_EQ(button->upMark->ActiveSelf(), c.mark);
        EXPECT_EQ(button->btn->interactable, c.interactable);
        EXPECT_EQ(button->exDesc->GetGameObject()->ActiveSelf(), c.hint);
        if (c.hint) { EXPECT_FALSE(button->exDesc->text.empty()); }
        EXPECT_FLOAT_EQ(button->btnText->color.r, 0.1f * static_cast<float>(c.state));
    }
}

TEST_F(UpgradeWidgetsTest, RedrawsOnStockChangesUntilDestroyed) {
    ItemStorageOps::SetCount(*base_, kWood, 9);
    button->Init(kBuilding, true);
    EXPECT_EQ(button->State(), UpgradeBtnState::WillUpgrade);
    // The tenth wood completes the price, and the state changes without another Init because the
    // button listens to the stock.
    Give(kWood, 1);
    EXPECT_EQ(button->State(), UpgradeBtnState::CanUpgrade);
    ItemStorageOps::SetCount(*base_, kWood, 5);
    EXPECT_EQ(button->State(), UpgradeBtnState::WillUpgrade);
    root->SetActive(false);  // heard while hidden too
    Give(kWood, 5);
    EXPECT_EQ(button->State(), UpgradeBtnState::CanUpgrade);
    root->SetActive(true);
    ItemStorageOps::SetCount(*base_, kWood, 5);

    button->StopAll();
    EXPECT_FALSE(button->WatchingItems());
    // Stock is back at 10, which would read as CanUpgrade if the button still listened. It keeps
    // the state from when it held 5.
    Give(kWood, 5);
    EXPECT_EQ(button->State(), UpgradeBtnState::WillUpgrade);  // no longer listening
    button->WatchItems();
    button->WatchItems();  // registers once
    // The button is listening again when it is destroyed, so destruction itself must end the
    // registration; otherwise the Give below would call into a dead object.
    engine::DestroyImmediate(root);
    root = nullptr;
    Give(kWood, 1);  // a destroyed button is not called
}

TEST_F(UpgradeWidgetsTest, ElementWithoutLevelsOrConfigurationShowsNothing) {
    // Without this capability the building cannot be upgraded, and Init must return before it
    // writes the text. The id 999 has no profile and ends the same way.
    profile->attr->capability = 0;
    button->btnText->text = "unchanged";
    button->Init(kBuilding, true);
    EXPECT_EQ(button->btnText->text, "unchanged");
    button->Init(999, true);
    EXPECT_EQ(button->btnText->text, "unchanged");
}

TEST_F(UpgradeWidgetsTest, ConditionItemShowsMetReachableAndLeadsOnlyWhileUnmet) {
    // Element 50 has no level list (an "ele_lv" on it cannot be reached); the building's level 3
    // entry needs element 50 at level 2.
    std::vector<int32_t> led;
    // Guides are kept in a registry that outlives this test, and the lambda refers to a local
    // vector. The registration is therefore cleared at the end.
    ElementLocator::RegisterConditionGuide("ele_lv", [&](const Condition& c) { led.push_back(c.CheckId); });
    auto* item = ConditionItem::Build(root->GetTransform());
    // The mask marks an unmet condition that cannot be reached yet, and the find mark one that
    // can. For the building at level 2, reaching level 3 depends on that entry's own condition:
    // element 50 at level 2 gives the find mark, at level 1 the mask.
    struct Case {
        const char* name;
        const char* key;
        int32_t checkId, value, otherLevel;
        bool met, mask, find;
    } cases[] = {
        {"met", "ele_lv", kOther, 2, 2, true, false, false},
        {"unmet, unreachable", "ele_lv", kOther, 2, 1, false, true, false},
        {"unmet, its level's conditions hold", "ele_lv", kBuilding, 3, 2, false, false, true},
        {"unmet, its level's conditions do not", "ele_lv", kBuilding, 3, 1, false, true, false},
        {"another key is always reachable", "player_lv", 0, 9999, 1, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        other->levelStage->lv.SetValueWithoutEvent(c.otherLevel);
        auto cond = std::make_shared<Condition>();
        cond->Key = c.key;
        cond->Expr = ">=";
        cond->Value = c.value;
        cond->CheckId = c.checkId;
        item->Show(cond);
        EXPECT_EQ(item->isConditionMet->ActiveSelf(), c.met);
        EXPECT_EQ(item->conditionMask->ActiveSelf(), c.mask);
        EXPECT_EQ(item->findGo->ActiveSelf(), c.find);
        EXPECT_EQ(item->conDesc->text, ConditionService::GetRequirementText(*cond));
        led.clear();
        ASSERT_TRUE(TapButton(item->GetGameObject(), ""));
        // A tap leads on for an unmet condition even under the mask. The "player_lv" row leads
        // nowhere because no guide is registered for that key.
        EXPECT_EQ(led.size(), !c.met && std::string(c.key) == "ele_lv" ? 1u : 0u);
    }
    // Showing null must keep the previous condition, so the pointer is saved and compared
    // afterwards.
    const auto shown = item->Condition();
    item->Show(nullptr);  // ignored
    EXPECT_EQ(item->Condition(), shown);
    ElementLocator::RegisterConditionGuide("ele_lv", nullptr);
}

TEST_F(UpgradeWidgetsTest, ConsumePanelShowsOneConditionItemPerCondition) {
    auto* panel = BuildingConsumePanel::Build(root->GetTransform());
    const auto& conditions = profile->attr->level->levelV2[2]->condList;
    panel->Show({}, conditions, 0);
    ASSERT_EQ(panel->Conditions(), 1u);
    EXPECT_EQ(panel->Condition(0)->Condition(), conditions[0]);
    // An empty list removes the old entries and hides their container too, so no empty block stays
    // on the panel.
    panel->Show({}, {}, 0);
    EXPECT_EQ(panel->Conditions(), 0u);
    EXPECT_FALSE(panel->conditionContent->ActiveSelf());
}

TEST_F(UpgradeWidgetsTest, ResourcePanelShowsOneIconPerKeyInOrder) {
    engine::Template::Register("Test/IconItem", [](engine::GameObject& r) {
        auto* icon = r.AddComponent<IconItem>();
        icon->icon = r.AddComponent<engine::ui::Image>();
        // The template asks for the outline style, which differs from the default. The sprite
        // names therefore prove that the panel used this template and kept its style.
        icon->displayMode = IconStyle::outline;
    });
    auto* panel = root->AddComponent<BuildingResourcePanel>();
    panel->iconItemPre = "Test/IconItem";
    panel->Show({kWood, 101, 301});
    ASSERT_EQ(panel->Shown(), 3u);
    const int32_t keys[] = {kWood, 101, 301};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(panel->Icon(i)->icon->sprite, nullptr);
        EXPECT_EQ(panel->Icon(i)->icon->sprite->name, ItemAssets::IconKey(keys[i], IconStyle::outline)) << i;
    }
    panel->Show({101});
    EXPECT_EQ(panel->Shown(), 1u);
    // A shorter list hides surplus icons instead of destroying them, so index 1 can still be read
    // although one icon counts as shown. The first icon is redrawn for its new key.
    EXPECT_FALSE(panel->Icon(1)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(panel->Icon(0)->icon->sprite->name, ItemAssets::IconKey(101, IconStyle::outline));

    // A template that is not registered: plain icons.
    auto* plain = engine::GameObject::Create("Plain", root->GetTransform())->AddComponent<BuildingResourcePanel>();
    plain->iconItemPre = "Test/Missing";
    // Console output is muted around the one call that looks up a missing template, then switched
    // back on for the rest of the run.
    engine::Log::SetConsole(false);
    plain->Show({kWood});
    engine::Log::SetConsole(true);
    ASSERT_EQ(plain->Shown(), 1u);
    // The fallback icon carries no style from a template, so its sprite is the one for the default
    // style.
    EXPECT_EQ(plain->Icon(0)->icon->sprite->name, ItemAssets::IconKey(kWood));
}

TEST_F(UpgradeWidgetsTest, CostReductionsOfSeveralTags) {
    struct Case {
        int64_t amount;
        float house, farm;
        int64_t cost;
    } cases[] = {{100, 0.25f, 0, 75}, {100, 0.25f, 0.5f, 25}, {101, 0.5f, 0, 51}};
    for (const auto& c : cases) {
        detail_->Buffs->elementUpgrade->reduceCostPer.SetItem("house", c.house);
        // Both tags are written in each row, even when zero, because the buffs keep the values of
        // the row before.
        detail_->Buffs->elementUpgrade->reduceCostPer.SetItem("farm", c.farm);
        ElementLevelCfg cfg;
        cfg.requiredItems.Set(kWood, c.amount);
        auto cost = ElementDataExtensions::UpgradeCost(*profile, cfg);
        ASSERT_EQ(cost.size(), 1u);
        EXPECT_EQ(cost[0].count(), c.cost) << c.amount << " " << c.house << " " << c.farm;
    }
}

TEST_F(UpgradeWidgetsTest, LevelLookupsClamp) {
    // Next looks one level ahead and stays within the list: level 0 gives the first entry, and
    // level 7 the last of the four. Current does the same for the level itself, so 0 also gives
    // the first.
    EXPECT_EQ(BuildingLevels::Next(*profile, 0)->lv, 1);
    EXPECT_EQ(BuildingLevels::Next(*profile, 7)->lv, 4);
    EXPECT_EQ(BuildingLevels::Current(*profile, 0)->lv, 1);
    EXPECT_EQ(BuildingLevels::Current(*profile, 2)->lv, 2);
    profile->attr->level->levelV2.clear();
    // With no entries there is nothing to clamp to, so callers have to expect null.
    EXPECT_EQ(BuildingLevels::Next(*profile, 1), nullptr);
}

class InfoPanelTest : public UpgradeWidgetsTest {
protected:
    void SetUp() override {
        UpgradeWidgetsTest::SetUp();
        HomelandContext::Logic = std::make_shared<HomelandLogic>();
        barn = AddProfile(kBarn, static_cast<int32_t>(public_::ElementTypeWarehouse));
        barn->attr->capability = 1 << 1 | 1 << 0;
        barn->attr->modelId = "barn";
        barn->attr->tags = {"barn"};
        barn->attr->storage = std::make_shared<::Core::Model::WorldV2::ElementConfig::StorageInfo>();
        barn->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
        // Capacities are 100, 150 and 200 for levels 1 to 3, and the barn stands at level 2.
        for (int lv = 1; lv <= 3; ++lv) barn->attr->level->levelV2.push_back(Level(lv, 50 + 50 * lv));
        // The bonus is found through the profile's "barn" tag and raises capacity by half.
        detail_->Buffs->storageCapacity->addCapacity.SetItem("barn", 0.5f);
        barnData = AddElement(kBarn, 2);

        panelGo = engine::GameObject::Create("Info");
        panel = panelGo->AddComponent<BuildingInfoPanel>();
        panel->upBonus = engine::GameObject::Create("UpBonus", panelGo->GetTransform());
        panel->upBonusText = panel->upBonus->AddComponent<engine::ui::Text>();
        panel->prosperityRoot = engine::GameObject::Create("Prosperity", panelGo->GetTransform());
        panel->capacityItem = Row("Capacity");
        panel->capAddItem = Row("CapAdd");
    }
    void TearDown() override {
        engine::DestroyImmediate(panelGo);
        UpgradeWidgetsTest::TearDown();
    }
    BuildingBonusItem* Row(const char* name) {
        auto* go = engine::GameObject::Create(name, panelGo->GetTransform());
        auto* row = go->AddComponent<BuildingBonusItem>();
        // The current value sits on the row itself and stays visible, while the next and maximum
        // values sit on child objects that the panel switches between.
        row->currentValue = go->AddComponent<engine::ui::Text>();
        row->normalInfo = engine::GameObject::Create("Normal", go->GetTransform());
        row->maxInfo = engine::GameObject::Create("Max", go->GetTransform());
        row->nextValue = row->normalInfo->AddComponent<engine::ui::Text>();
        row->maxValue = row->maxInfo->AddComponent<engine::ui::Text>();
        return row;
    }
    static constexpr int32_t kBarn = 203;
    std::shared_ptr<ElementInfoProfile> barn;
    std::shared_ptr<ElementData> barnData;
    engine::GameObject* panelGo = nullptr;
    BuildingInfoPanel* panel = nullptr;
};

TEST_F(InfoPanelTest, CapacityRowCarriesTheStorageBonus) {
    panel->Show(*barnData, *barn);
    EXPECT_TRUE(panelGo->ActiveSelf());
    EXPECT_TRUE(panel->capacityItem->GetGameObject()->ActiveSelf());
    // Level 2 holds 150, which the bonus raises to 225. The next level's 200 becomes 300, so both
    // columns include the bonus.
    EXPECT_EQ(panel->capacityItem->currentValue->text, "225");
    EXPECT_EQ(panel->capacityItem->nextValue->text, "300");
    EXPECT_TRUE(panel->capacityItem->normalInfo->ActiveSelf());
    EXPECT_FALSE(panel->capAddItem->GetGameObject()->ActiveSelf());  // no addCap
    EXPECT_FALSE(panel->upBonus->ActiveSelf());                      // no "up_bonus_barn" text
    EXPECT_FALSE(panel->prosperityRoot->ActiveSelf());

    // At the last level there is no next value, so the row switches to its maximum part: 200 * 1.5
    // = 300 with the suffix.
    barnData->levelStage->lv.SetValueWithoutEvent(3);
    panel->Show(*barnData, *barn);
    EXPECT_TRUE(panel->capacityItem->maxInfo->ActiveSelf());
    EXPECT_EQ(panel->capacityItem->maxValue->text, "300(Max)");
}

TEST_F(InfoPanelTest, PanelWithNothingToShowIsHidden) {
    // This building has no storage, and no bonus text exists for it, so every part is empty and
    // the panel hides its whole object.
    panel->Show(*element, *profile);
    EXPECT_FALSE(panelGo->ActiveSelf());
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "up_bonus_house", "More houses");
    // The text key is "up_bonus_" followed by the model id, so the text is found once the id is
    // "house". That single line is enough to bring the hidden panel back.
    profile->attr->modelId = "house";
    panel->Show(*element, *profile);
    EXPECT_TRUE(panelGo->ActiveSelf());
    EXPECT_EQ(panel->upBonusText->text, "More houses");
}

}  // namespace
}  // namespace homeland_test
