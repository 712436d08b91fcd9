// The warehouse panel: icons per stored type, the stock bars and backgrounds under a boost, the
// full bar's sprite and shine, region tints, flight targets; and the camera-facing component.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/UIShinyScale.h"
#include "tests/game/homeland/HomelandFixture.h"
#include "game/survival/LookAtCamera.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/kit/ViewCameraManager.h"
#include "model/ElementConfig.h"
#include "model/Land.h"

namespace {

using homeland_test::HomelandFixture;
using homeland_model::RegionData;

// kTile has no region until a test calls AddTileProfile(kTile, kRegion), so by default the panel
// has nothing to judge its types by.
constexpr int32_t kA = 201, kB = 202, kC = 203, kD = 204;
constexpr int32_t kTile = 30, kRegion = 3;

class WareHouseTopInfoTest : public HomelandFixture {
protected:
    // Wires the panel's fields by hand before the first SetModel. The two bars are separate
    // objects of the same build, so a test can tell which of them is shown and which one took a
    // value.
    void SetUp() override {
        HomelandFixture::SetUp();
        auto* go = engine::GameObject::Create("Panel");
        panel = go->AddComponent<WareHouseTopInfo>();
        panel->itemRoot = engine::GameObject::Create("Items", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        panel->careerRevenue = engine::GameObject::Create("Revenue", go->GetTransform())->AddComponent<engine::ui::Text>();
        panel->normalBg = engine::GameObject::Create("Normal", go->GetTransform());
        panel->payBg = engine::GameObject::Create("Pay", go->GetTransform());
        panel->infoSlider = Bar(go, "Bar");
        panel->buffInfoSlider = Bar(go, "BuffBar");
    }
    // The slider, image, shine and bar components share one object, so switching that object off
    // hides the whole bar. The sprites are two distinct objects: the tests compare pointers, with
    // index 0 for a bar that is not full and index 1 for a full one.
    static WareHouseTopInfoSlider* Bar(engine::GameObject* parent, const char* name) {
        auto* go = engine::GameObject::Create(name, parent->GetTransform());
        auto* slider = go->AddComponent<WrappedSlider>();
        slider->boundTransform = Rect(go, "Frame");
        slider->rectMask = Rect(go, "Mask");
        slider->progressText = engine::GameObject::Create("Text", go->GetTransform())->AddComponent<engine::ui::Text>();
        auto* bar = go->AddComponent<WareHouseTopInfoSlider>();
        bar->slider = slider;
        bar->sliderImage = go->AddComponent<engine::ui::Image>();
        bar->uiShinyScale = go->AddComponent<UIShinyScale>();
        bar->sprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        return bar;
    }
    static engine::ui::RectTransform* Rect(engine::GameObject* parent, const char* name) {
        auto* r = engine::GameObject::Create(name, parent->GetTransform())->AddComponent<engine::ui::RectTransform>();
        r->sizeDelta = {100, 20};
        return r;
    }
    // Revenue is fixed at 12345 and the profile sits on kTile. Callers vary only the types, the
    // stock and the capacity.
    WarehouseTopInfoData Model(std::vector<int32_t> types, int64_t stock = 12345, int64_t capacity = 1000000) {
        WarehouseTopInfoData m;
        m.revenue = 12345;
        m.idleOutput = stock;
        m.capacity = capacity;
        m.storageItems = std::move(types);
        m.profile = AddProfile(900, 0, kTile);
        return m;
    }
    // Reads the order on screen from the children of itemRoot and finds each child's type by
    // matching its transform against the panel's items. The order of the items container itself
    // would not show where an icon stands.
    std::vector<int32_t> IconOrder() const {
        std::vector<int32_t> order;
        engine::Transform* root = panel->itemRoot->GetTransform();
        for (int i = 0; i < root->ChildCount(); ++i)
            for (auto& [type, item] : panel->items)
                if (item->GetTransform() == root->GetChild(i)) order.push_back(type);
        return order;
    }
    WareHouseTopInfo* panel = nullptr;
};

TEST_F(WareHouseTopInfoTest, IconsComeLastTypeFirstAndAreNeverRemoved) {
    panel->SetModel(Model({kA, kB, kC}));
    EXPECT_EQ(IconOrder(), (std::vector<int32_t>{kC, kB, kA}));
    // A and D are asked for after A, B and C. A keeps its icon, D is added at the end, and B and C
    // stay although the new model lacks them. The reversed order therefore holds only among icons
    // added by the same call.
    panel->SetModel(Model({kA, kD}));
    EXPECT_EQ(IconOrder(), (std::vector<int32_t>{kC, kB, kA, kD}));
    EXPECT_EQ(panel->careerRevenue->text, "12.3K/h");
    EXPECT_EQ(panel->infoSlider->slider->progressText->text, "12.3K/1M");
    // 9999 is written out in full, while 12345 above is shortened to 12.3K and 1000000 to 1M.
    panel->SetRevenue(9999);
    EXPECT_EQ(panel->careerRevenue->text, "9999/h");
}

TEST_F(WareHouseTopInfoTest, TheBoostSwitchesBarAndBackgroundAndStockGoesToTheShownBar) {
    panel->SetModel(Model({kA}, 10, 100));
    // The boost goes on, off and on again, so both directions of the switch are covered. Every
    // step has its own stock, so a number left over from an earlier step cannot pass.
    const struct {
        float ratio;
        int64_t stock;
    } steps[] = {{0.5f, 40}, {0.0f, 70}, {0.2f, 90}};
    for (const auto& s : steps) {
        // The boost is set before the stock, because SetStock is expected to fill the bar that is
        // shown at that moment.
        panel->SetBoost(s.ratio);
        panel->SetStock(s.stock);
        const bool boosted = s.ratio > 0;
        EXPECT_EQ(panel->boosted, boosted);
        EXPECT_EQ(panel->buffInfoSlider->GetGameObject()->ActiveSelf(), boosted);
        EXPECT_EQ(panel->infoSlider->GetGameObject()->ActiveSelf(), !boosted);
        EXPECT_EQ(panel->payBg->ActiveSelf(), boosted);
        EXPECT_EQ(panel->normalBg->ActiveSelf(), !boosted);
        WareHouseTopInfoSlider* shown = boosted ? panel->buffInfoSlider : panel->infoSlider;
        EXPECT_EQ(shown->current, s.stock) << s.ratio;
        EXPECT_EQ(shown->slider->progressText->text, std::to_string(s.stock) + "/100");
    }
    // A capacity change shows with the next stock only.
    panel->SetCapacity(200);
    // The last step left the boost at 0.2, so the buff bar is the shown one. Its maximum stays 100
    // after SetCapacity(200) and becomes 200 with SetStock(90), even though the stock was already
    // 90.
    EXPECT_EQ(panel->buffInfoSlider->max, 100);
    panel->SetStock(90);
    EXPECT_EQ(panel->buffInfoSlider->max, 200);
}

TEST_F(WareHouseTopInfoTest, AFullBarTakesTheFullSpriteAndShines) {
    WareHouseTopInfoSlider* bar = panel->infoSlider;
    // 0 of 0 counts as full but 5 of 0 does not, so testing for current >= max would fail the last
    // row. The rows share one bar: 99 of 100 must also undo the sprite and shine that 100 of 100
    // left behind.
    const struct {
        int64_t current, max;
        bool full;
    } cases[] = {{100, 100, true}, {99, 100, false}, {0, 0, true}, {5, 0, false}};
    for (const auto& c : cases) {
        // No frame runs between this call and the checks, so the sprite and the shine must already
        // be switched when it returns.
        bar->SetValueAnimated(c.current, c.max);
        EXPECT_EQ(bar->sliderImage->sprite, bar->sprites[c.full ? 1 : 0]) << c.current << "/" << c.max;
        EXPECT_EQ(bar->uiShinyScale->IsPlaying(), c.full) << c.current << "/" << c.max;
    }
}

TEST_F(WareHouseTopInfoTest, TypesOutsideTheRegionAreGreyAndNoRegionLeavesIconsAsTheyAre) {
    // The red channel is enough to tell the tints apart: 0.3 for grey and 1.0 for an untouched
    // icon.
    panel->greyColor = {0.3f, 0.3f, 0.3f, 1};
    panel->SetModel(Model({kA, kB}));  // the tile has no region yet
    for (auto& [type, item] : panel->items) EXPECT_FLOAT_EQ(item->Icon()->color.r, 1.0f) << type;
    AddTileProfile(kTile, kRegion);
    auto region = std::make_shared<RegionData>();
    // The region lists only kA, so of the two icons kB alone turns grey.
    region->resMap.SetItem(kA, 1);
    detail_->Data->regionMap.SetItem(kRegion, region);
    // The panel is already active, so it is hidden first to make the next call a real showing.
    panel->GetGameObject()->SetActive(false);
    panel->GetGameObject()->SetActive(true);  // tints refresh when shown
    EXPECT_FLOAT_EQ(panel->items[kA]->Icon()->color.r, 1.0f);
    EXPECT_FLOAT_EQ(panel->items[kB]->Icon()->color.r, 0.3f);
}

TEST_F(WareHouseTopInfoTest, ShowingAsksTheBuildingAndIconsAreFlightTargetsOnlyWhileActive) {
    int shown = 0;
    WarehouseTopInfoData m = Model({kA});
    // The count is read once, at the end, and must be 1. It covers SetModel, the hiding and the
    // showing together, so setting the model or hiding the panel must not add a call.
    m.onClick = [&shown] { ++shown; };
    panel->SetModel(std::move(m));
    EXPECT_EQ(panel->GetItemIconTransform(kA), panel->items[kA]->IconTransform());
    EXPECT_EQ(panel->GetItemIconTransform(kB), nullptr);
    panel->GetGameObject()->SetActive(false);
    // The icon of kA still exists here, yet a hidden panel must offer no flight target.
    EXPECT_EQ(panel->GetItemIconTransform(kA), nullptr);
    panel->GetGameObject()->SetActive(true);
    EXPECT_EQ(shown, 1);
}

TEST_F(WareHouseTopInfoTest, AnUnknownIconTemplateGivesABareIconWarned) {
    // The template name is replaced and the log capture opened before SetModel, since that call
    // creates the icons and must raise the warning.
    panel->itemPre = "Test/NoSuchWarehouseIcon";
    engine::LogCapture log;
    panel->SetModel(Model({kA}));
    ASSERT_TRUE(panel->items[kA]);
    EXPECT_NE(panel->GetItemIconTransform(kA), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchWarehouseIcon"));
}

TEST_F(WareHouseTopInfoTest, LookAtCameraFollowsTheGameCameraFoundAtStart) {
    auto* manager = engine::GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto* camGo = engine::GameObject::Create("Game");
    // The camera is registered before either follower exists, so they can find it when they start.
    manager->Register(CameraTag::Game, camGo->AddComponent<engine::Camera>());
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<CoreSurvives::LookAtCamera>();
    // This flag is the only difference between the two followers: the canvas faces the same way as
    // the camera, the model the opposite way.
    canvas->isCanvas = true;
    auto* model = engine::GameObject::Create("Model")->AddComponent<CoreSurvives::LookAtCamera>();
    // The second yaw shows that the followers keep turning after their start. The pitch of 15
    // degrees gives the camera's forward a vertical part of about 0.26 in size, so the check on
    // m.y compares more than zeros.
    for (float yaw : {30.0f, 100.0f}) {
        camGo->GetTransform()->SetLocalEulerAngles({15, yaw, 0});
        Run(0.5f);
        const engine::Vector3 f = camGo->GetTransform()->Forward();
        const engine::Vector3 c = canvas->GetTransform()->Forward(), m = model->GetTransform()->Forward();
        EXPECT_NEAR(c.x, f.x, 1e-4f);
        EXPECT_NEAR(c.z, f.z, 1e-4f);
        EXPECT_NEAR(m.x, -f.x, 1e-4f);
        EXPECT_NEAR(m.y, -f.y, 1e-4f);
    }
}

}  // namespace
