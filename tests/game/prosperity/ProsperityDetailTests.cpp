// The prosperity breakdown on the phone: one line per configured module with the player's score
// (empty without the module), only the animal line opening its own breakdown, whose kinds are
// listed by key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Template.h"
#include "engine/io/Resources.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/phone/PhoneService.h"
#include "game/animals/AnimalQuery.h"
#include "game/app/GameData.h"
#include "game/kit/ui/StageDisplayItem.h"
#include "game/prosperity/ui/ProsperityDetailDialog.h"
#include "model/Animal.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "tests/ui/UiFixture.h"

namespace {

using ::Core::Model::Prosperity::ModuleProsperity;

// Opens the real prosperity dialogs on the phone's dialog stack and reads the texts they show. The
// configuration is inline JSON served by a replaced file loader, and the scores are written into
// the user's data before a dialog opens. From there a click on a line's mark leads to the module
// dialog and its animal view. Loader, configuration cache, game data and phone service are shared
// by the whole program, so the fixture sets them up for each test and puts back or clears them
// afterwards.
class ProsperityDetailTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        saved_ = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            // Modules 1, 2 and 4 are configured while the player gets data for 1 and 4, which
            // leaves 2 as the line without a score. The total of 150 lies past the first stage's 0
            // to 100 and so falls to the second.
            static const std::string doc =
                "{\"stageCfg\":[{\"start\":0,\"end\":100,\"stage\":1},{\"start\":100,\"end\":-1,\"stage\":2}],"
                "\"moduleListCfg\":[{\"moduleId\":1,\"titleAsset\":\"tile_title\"},{\"moduleId\":2,\"titleAsset\":\"deco_title\"},"
                "{\"moduleId\":4,\"titleAsset\":\"animal_title\"}]}";
            // Only this name is answered from the text above; other files still come from the
            // resources.
            if (name == "localConfig_prosperity_config") return ConfigLoader::Bytes(doc.begin(), doc.end());
            return engine::Resources::LoadBytes(name);
        };
        // Cleared after the loader is swapped, or a configuration cached earlier could be used in
        // place of this one. TearDown does the same once the old loader is back.
        ConfigLoader::ClearCache();
        GameData::Reset();
        engine::Localization::Clear();
        // deco_title gets no text on purpose: its line is expected to show the key itself.
        engine::Localization::SetText("en", "tile_title", "Tiles");
        engine::Localization::SetText("en", "animal_title", "Animals");
        engine::Localization::SetText("en", "label_ui_islander_prosperity", "Islanders");
        engine::Localization::SetText("en", "label_ui_islander_stars", "{0} up to {1} stars");
        engine::Localization::SetLanguage("en");
        PhoneService::Instance().Reset();
        // The dialogs are shown by name, so their templates are registered before a test asks for
        // them.
        ProsperityDetailDialog::RegisterTemplate();
        ModuleProsperityDialog::RegisterTemplate();
        auto& data = *GameData::User().prosperityData;
        data.totalProsperity.SetValue(150);
        Module(1, 120, {});
        // The kinds are given as 30, 10, 20, so the order by key that the view must produce
        // differs from the order of insertion.
        Module(4, 30, {{30, 5}, {10, 15}, {20, 10}});
        // Kinds 10 and 30 get a compendium entry and 20 does not, which makes 20 the kind with a
        // value but no title.
        for (auto [model, maxStar] : {std::pair{10, 3}, std::pair{30, 5}}) {
            auto kind = std::make_shared<::Core::Model::Animal::AnimalCompendium>();
            kind->modelId = model;
            kind->maxStar = maxStar;
            AnimalQuery::GetAnimalData().animalModel.SetItem(model, kind);
        }
    }
    void TearDown() override {
        PhoneService::Instance().Reset();
        GameData::Reset();
        ConfigLoader::AssetFileLoader = saved_;
        ConfigLoader::ClearCache();
        UiFixture::TearDown();
    }
    // Score and kinds are stored separately and nothing here adds them up; for the animals 5 + 15
    // + 10 simply matches the 30.
    static void Module(int32_t id, int32_t score, std::vector<std::pair<int32_t, int32_t>> kinds) {
        auto module = std::make_shared<ModuleProsperity>();
        module->prosperity.SetValue(score);
        for (auto [key, value] : kinds) module->prosperityMap.Set(key, value);
        GameData::User().prosperityData->moduleProsperity.Set(id, module);
    }
    static PhoneDialogStack& stack() { return PhoneService::Instance().dialogStack; }
    ConfigLoader::FileLoader saved_;
};

TEST_F(ProsperityDetailTest, EachModuleHasALineAndOnlyTheAnimalsOpenTheirBreakdown) {
    auto* d = dynamic_cast<ProsperityDetailDialog*>(stack().Show("ProsperityDetailDialog", 0));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->stageScoreText->text, "150");
    ASSERT_NE(d->stageDisplayItem->Stage(), nullptr);
    auto lines = d->Lines();
    // Asserted, not just expected, because the loop below indexes three lines.
    ASSERT_EQ(lines.size(), 3u);
    struct Expect {
        const char* title;
        const char* score;
        bool more;
    };
    const Expect expected[] = {{"Tiles", "120", false}, {"deco_title", "", false}, {"Animals", "30", true}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i]->title->text, expected[i].title);
        EXPECT_EQ(lines[i]->score->text, expected[i].score);  // a module the player lacks: empty
        EXPECT_EQ(lines[i]->detailMark->ActiveSelf(), expected[i].more);
        EXPECT_EQ(lines[i]->canvasGroup->interactable, expected[i].more);
    }
    lines[0]->OnMarkClick();  // no breakdown of its own
    EXPECT_EQ(stack().FindByType("ModuleProsperityDialog"), nullptr);

    lines[2]->OnMarkClick();
    auto* module = dynamic_cast<ModuleProsperityDialog*>(stack().FindByType("ModuleProsperityDialog"));
    ASSERT_NE(module, nullptr);
    // The cast proves that the animal module received its own kind of view, and the checks below
    // need that type.
    auto* view = dynamic_cast<ModuleProsperityViewAnimal*>(module->view.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->totalProsperityInfo->title->text, "Islanders");
    EXPECT_EQ(view->totalProsperityInfo->score->text, "30");
    // The header is built like the lines of the list, but here its mark stays off, since it
    // already stands in the breakdown.
    EXPECT_FALSE(view->totalProsperityInfo->detailMark->ActiveSelf());
    auto kinds = view->Kinds();
    ASSERT_EQ(kinds.size(), 3u);
    std::vector<std::pair<std::string, std::string>> shown;
    for (auto* k : kinds) shown.emplace_back(k->title->text, k->score->text);
    // By key: 10, 20 (no compendium: no title), 30.
    EXPECT_EQ(shown[0].second, "15");
    // Only the part after the first placeholder is compared: {1} is the 3 set in the fixture,
    // while what fills {0} is not fixed by this test.
    EXPECT_NE(shown[0].first.find("up to 3 stars"), std::string::npos) << shown[0].first;
    EXPECT_EQ(shown[1], (std::pair<std::string, std::string>{"", "10"}));
    EXPECT_EQ(shown[2].second, "5");
    EXPECT_NE(shown[2].first.find("up to 5 stars"), std::string::npos) << shown[2].first;

    // The handle turns false once the dialog is destroyed. The close is asked for through the
    // view, and one tick is given for it to take effect.
    engine::Ref<ModuleProsperityDialog> alive(module);
    view->OnClickClose();
    Tick();
    EXPECT_FALSE(alive);
}

TEST_F(ProsperityDetailTest, AModuleWithoutAViewOrDataShowsAnEmptyDialog) {
    auto cfg = std::make_shared<::Core::Model::Prosperity::ModuleProsperityCfg>();
    // This module type has no view of its own: the dialog must still open, with its view left
    // empty.
    cfg->moduleId = ::Core::Model::Prosperity::ModuleProsperityType::Warehouse;
    ModuleProsperityDialog::Open(cfg);
    auto* module = dynamic_cast<ModuleProsperityDialog*>(stack().FindByType("ModuleProsperityDialog"));
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(module->view);
    // The player's modules are removed while the animal type still has a view, so that view must
    // cope with absent data: no kinds and an empty score.
    GameData::User().prosperityData->moduleProsperity.Clear();
    // The same configuration object is changed and used again, which is why the first dialog was
    // checked before this point.
    cfg->moduleId = ::Core::Model::Prosperity::ModuleProsperityType::Animal;
    ModuleProsperityDialog::Open(cfg);
    // Looked up again after the second Open; the cast below fails if this still finds the dialog
    // without a view.
    module = dynamic_cast<ModuleProsperityDialog*>(stack().FindByType("ModuleProsperityDialog"));
    ASSERT_NE(module, nullptr);
    auto* view = dynamic_cast<ModuleProsperityViewAnimal*>(module->view.Get());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->Kinds().empty());
    EXPECT_EQ(view->totalProsperityInfo->score->text, "");
}

}  // namespace
