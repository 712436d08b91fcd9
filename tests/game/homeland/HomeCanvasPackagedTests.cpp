// The home screen from its packaged template: every widget wired to its parts, the land entry
// ready for the unlock guide, the "Top" row filled from the resource page of its name, and the
// ride button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/app/ConfigTables.h"
#include "game/battlepass/ui/BattlePassEntry.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/HomelandFixture.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/chat/ui/WorldChatView.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/shop/ui/ShopDialog.h"
#include "model/Resource.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState;
using CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView;

class HomeCanvasPackagedTest : public HomelandFixture {
protected:
    void TearDown() override {
        if (canvas) engine::DestroyImmediate(canvas->GetGameObject());
        ConfigTables::Res.reset();
        HomelandFixture::TearDown();
    }
    CoreGameCanvas* canvas = nullptr;
};

TEST_F(HomeCanvasPackagedTest, TheCanvasHoldsItsWidgetsWiredToTheirParts) {
    engine::LogCapture log;
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "template data"));
    EXPECT_TRUE(canvas->GetComponent<engine::ui::Canvas>());
    ASSERT_TRUE(canvas->uiRoot);
    ASSERT_TRUE(canvas->headPointRoot);
    EXPECT_EQ(canvas->leftUiList.size(), 1u);
    EXPECT_EQ(canvas->upUiList.size(), 1u);
    EXPECT_EQ(canvas->downUiList.size(), 1u);

    // The entities the home screen opens, in order, and the phone's button among them.
    ASSERT_EQ(canvas->uiEntities.size(), 4u);
    auto* land = dynamic_cast<LandEntry*>(canvas->uiEntities[0].Get());
    auto* phone = dynamic_cast<PhoneEntry*>(canvas->uiEntities[1].Get());
    auto* chat = dynamic_cast<WorldChatView*>(canvas->uiEntities[2].Get());
    auto* level = dynamic_cast<PlayerLevelState*>(canvas->uiEntities[3].Get());
    ASSERT_TRUE(land && phone && chat && level);
    EXPECT_EQ(canvas->phoneBtn.Get(), phone);

    EXPECT_EQ(land->moduleType, ModuleType::HomeLand);
    EXPECT_EQ(land->target, LandType::Homeland);
    EXPECT_EQ(land->guideAnimalId, 80202);
    ASSERT_TRUE(land->guideClick);
    EXPECT_EQ(land->guideClick->type, GuideType::HomelandUnlock);
    EXPECT_EQ(land->guideClick->step, 1);
    EXPECT_EQ(land->guideClick->clickButton.Get(), land->GetGameObject()->GetComponent<engine::ui::Button>());
    EXPECT_FALSE(land->Initialized());  // opened with the home screen, not when made

    // A four-line strip with its five slots.
    EXPECT_EQ(chat->textList.size(), 4u);
    for (const auto& line : chat->textList) EXPECT_TRUE(line);
    EXPECT_EQ(chat->contentPosY, (std::vector<int32_t>{0, 40, 80, 120, 160}));
    EXPECT_EQ(chat->hidePosX, -590);
    EXPECT_TRUE(chat->animRoot && chat->textCanvasGroup);

    EXPECT_TRUE(level->icon && level->levelText && level->uiParticle && level->slider && level->levelExpText);

    // No pass running: the pass entry hides itself.
    auto* pass = canvas->GetComponentInChildren<BattlePassEntry>(true);
    ASSERT_TRUE(pass);
    EXPECT_FALSE(pass->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pass->bpActivityType, 7);
    EXPECT_TRUE(pass->effectRootTrans);
    // Its bar and count are its own parts: the level progress lands on them.
    ASSERT_TRUE(pass->sliderImage && pass->currencyText && pass->currencyIcon);
    EXPECT_EQ(pass->sliderImage->GetGameObject()->Name(), "Fill");
    EXPECT_EQ(pass->currencyText->GetGameObject()->Name(), "Count");
    EXPECT_TRUE(pass->sliderImage->GetTransform()->IsChildOf(pass->GetTransform()));
    pass->ShowLevelProgress(50, 200);
    EXPECT_EQ(pass->currencyText->text, "50/200");
    EXPECT_FLOAT_EQ(pass->sliderImage->fillAmount, 0.25f);
    // Its button (the entry is hidden here) asks for the pass's dialog.
    auto* button = pass->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button);
    button->onClick.Invoke();
    EXPECT_TRUE(log.Contains("BattlePassDialog_"));
}

// The ride button is the screen's own, outside the edge panels that slide out while riding; its
// click goes to the button, which hides itself with nothing in reach.
TEST_F(HomeCanvasPackagedTest, TheRideButtonStandsOutsideTheEdgePanels) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* ride = canvas->GetComponentInChildren<EnvInteractBtn>(true);
    ASSERT_TRUE(ride);
    EXPECT_EQ(ride->GetTransform()->Parent(), canvas->uiRoot->GetTransform());
    EXPECT_EQ(EnvInteractBtn::Instance(), ride);
    auto* button = ride->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->onClick.Count(), 1);
    button->onClick.Invoke();  // nothing in reach, no player: nothing happens
    EXPECT_EQ(ride->Interaction(), nullptr);
}

TEST_F(HomeCanvasPackagedTest, TheTopRowMakesOneCounterPerKnownResourceOfItsPage) {
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    for (int32_t id : {101, 201}) {
        auto m = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        m->id = id;
        ConfigTables::Res->assetsModel.Set(id, m);
    }
    auto page = std::make_shared<::Core::Model::WorldV2::Resource::ResUiCfg>();
    page->pageName = "Top";
    page->resourceTypes = {201, 101};
    ConfigTables::Res->resUiCfg.Set("Top", page);
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* row = canvas->GetComponentInChildren<ResourceGroup>(true);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetShowKey(*row->GetComponentInParent<ResourceGroupTrigger>()), "Top");
    const auto counters = row->Counters();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]->ResourceKey(), 201);
    EXPECT_EQ(counters[1]->ResourceKey(), 101);
    for (auto* counter : counters) {
        ASSERT_TRUE(counter->currencyText && counter->currencyIcon);
        EXPECT_TRUE(counter->currencyText->GetTransform()->IsChildOf(counter->GetTransform()));
    }
    EXPECT_NE(counters[0]->currencyText, counters[1]->currencyText);
}

// The shop button opens the packaged shop and the camera button the photo mode, both stacked.
TEST_F(HomeCanvasPackagedTest, TheShopAndCameraButtonsOpenTheirDialogs) {
    ActivityDialogTemplates::Install();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    struct Case {
        const char* button;
        std::function<bool(DialogBase*)> is;
    };
    const Case cases[] = {
        {"UiRoot/Left/ShopEntry", [](DialogBase* d) { return dynamic_cast<ShopDialog*>(d) && static_cast<ShopDialog*>(d)->shopPanel; }},
        {"UiRoot/Left/CameraEntry", [](DialogBase* d) { return dynamic_cast<PhotoDialog*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(TapButton(canvas->GetGameObject(), c.button));
        DialogBase* shown = DialogUtil::GetTopMostDialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(c.is(shown));
        EXPECT_EQ(shown->showOption, DialogShowOption::kStack);
        DialogUtil::CloseAll();
    }
}

}  // namespace
}  // namespace homeland_test
