// The home canvas's slide on the manual clock: panels leave by their edge's offset from the
// recorded home and come back exactly, however the slides interrupt each other.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/CollectManager.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ItemChangeHandler.h"
#include "engine/core/Template.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/shop/ui/ShopDialog.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/storage/ui/PlayerStorageDialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/activities/ActivityEvents.h"
#include "ui/UiFixture.h"
#include "engine/render/VirtualCamera.h"
#include "game/homeland/HomelandContext.h"
#include "game/kit/UiEntity.h"
#include "game/phone/PhoneService.h"
#include "game/survival/SceneCameraManager.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/rooms/ui/RoomBuildingDialog.h"
#include "game/animals/ui/AnimalListDialog.h"
#include "game/arena/ui/ArenaDialogs.h"
#include <algorithm>

namespace {

using engine::Vector2;

// The real dialogs, without what they load on waking and showing.
class QuietAnimalList : public AnimalListDialog {
public:
    void Awake() override {}
    void Show() override {}
    void OnRestore() override {}
};
class QuietArenaRank : public ArenaRankDialog {
public:
    void Awake() override {}
    void OnDestroy() override {}
    void Show() override {}
};

class CoreGameCanvasSlideTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        auto* go = engine::GameObject::Create("CoreGameCanvas");
        canvas = go->AddComponent<CoreGameCanvas>();
        group = go->AddComponent<engine::ui::CanvasGroup>();
        canvas->uiRoot = engine::Ref<engine::ui::CanvasGroup>(group);
        canvas->headPointRoot = engine::Ref<engine::GameObject>(engine::GameObject::Create("HeadPoints"));
        left = Panel(canvas->leftUiList, {20, 500});
        right = Panel(canvas->rightUiList, {1000, 600});
        up = Panel(canvas->upUiList, {500, 1800});
        down = Panel(canvas->downUiList, {540, 40});
        callback = Widget("Callback", {900, 300}, {10, 10})->GetComponent<engine::ui::RectTransform>();
        canvas->callbackRoot = engine::Ref<engine::ui::RectTransform>(callback);
        canvas->Init();
    }
    engine::ui::RectTransform* Panel(CoreGameCanvas::Panels& list, Vector2 at) {
        auto* rt = Widget("Panel", at, {10, 10})->GetComponent<engine::ui::RectTransform>();
        list.emplace_back(rt);
        return rt;
    }
    // Offsets from home of left, right, up, down, callback.
    void ExpectOffsets(float l, float r, float u, float d, float c) {
        EXPECT_NEAR(left->anchoredPosition.x - 20, l, 0.01f);
        EXPECT_NEAR(right->anchoredPosition.x - 1000, r, 0.01f);
        EXPECT_NEAR(up->anchoredPosition.y - 1800, u, 0.01f);
        EXPECT_NEAR(down->anchoredPosition.y - 40, d, 0.01f);
        EXPECT_NEAR(callback->anchoredPosition.x - 900, c, 0.01f);
        // The other axis stays.
        EXPECT_FLOAT_EQ(left->anchoredPosition.y, 500);
        EXPECT_FLOAT_EQ(up->anchoredPosition.x, 500);
        EXPECT_FLOAT_EQ(down->anchoredPosition.x, 540);
    }
    CoreGameCanvas* canvas = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::ui::RectTransform *left = nullptr, *right = nullptr, *up = nullptr, *down = nullptr, *callback = nullptr;
};

TEST_F(CoreGameCanvasSlideTest, HidingTwiceLeavesEachPanelOneOffsetFromHome) {
    canvas->SetHidden(true);
    Run(0.4f);
    canvas->SetHidden(true);
    Run(0.4f);
    ExpectOffsets(-300, 300, 300, -400, 300);
    EXPECT_NEAR(group->alpha, 0, 1e-4f);
    EXPECT_FALSE(canvas->HeadPointsShown());

    canvas->SetHidden(false);
    Run(0.4f);
    ExpectOffsets(0, 0, 0, 0, 0);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    EXPECT_TRUE(canvas->HeadPointsShown());
}

TEST_F(CoreGameCanvasSlideTest, AShowHalfwayThroughAHideBringsThePanelsExactlyHome) {
    canvas->SlideUi(true);
    Run(0.15f);
    EXPECT_LT(left->anchoredPosition.x, 20);
    EXPECT_GT(left->anchoredPosition.x, -280);
    canvas->SlideUi(false);
    Run(0.2f);
    EXPECT_NE(left->anchoredPosition.x, 20.0f);  // still on its way
    Run(0.15f);
    ExpectOffsets(0, 0, 0, 0, 0);
}

TEST_F(CoreGameCanvasSlideTest, TheStartHookGetsTheDurationAtOnce) {
    float got = -1;
    canvas->Slide(true, [&](float seconds) { got = seconds; });
    EXPECT_FLOAT_EQ(got, 0.3f);
    EXPECT_NEAR(left->anchoredPosition.x, 20, 0.01f);  // nothing moved yet
}

}  // namespace

namespace {

TEST_F(CoreGameCanvasSlideTest, AnInstantHideSwitchesTheRootAndASlideLeavesItSo) {
    canvas->HideUi(true, true);
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    ExpectOffsets(0, 0, 0, 0, 0);
    canvas->HideUi(true, false);
    Run(0.4f);
    ExpectOffsets(-300, 300, 300, -400, 300);
    canvas->HideUi(false, false);
    Run(0.4f);
    ExpectOffsets(0, 0, 0, 0, 0);
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    canvas->HideUi(false, true);
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
}

// The second fade, applied after the hiding one each frame, keeps the root near opaque and ends it
// opaque, where a plain hide ends transparent.
TEST_F(CoreGameCanvasSlideTest, SlidingOutKeepsTheRootOpaque) {
    canvas->SlideOutKeepVisible();
    for (int i = 0; i < 4; ++i) {
        Run(0.1f);
        EXPECT_GT(group->alpha, 0.9f) << i;
    }
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    ExpectOffsets(-300, 300, 300, -400, 300);
}

// A display counter recording each refresh of its amount.
class RecordingCounter : public IResourceCounter {
public:
    int32_t key = 0;
    std::vector<int32_t>* log = nullptr;
    void SetLandingPoint(std::optional<engine::Vector3>) override {}
    std::optional<engine::Vector3> GetLandingPoint() const override { return std::nullopt; }
    engine::Vector3 LandingPosition() override { return {}; }
    bool IsActive() const override { return true; }
    void SetIsActive(bool) override {}
    bool Accepts() const override { return true; }
    void CaptureTarget() override { log->push_back(key); }
    void RefreshNow() override {}
};

// Only the item changes of group creation, the claw draw and the wish cost refresh the displays,
// each balance item in order; after Release nothing does.
TEST_F(CoreGameCanvasSlideTest, SomeItemChangesRefreshTheDisplaysOfTheirBalances) {
    EventBus bus;
    ActivityEvents::SetBus(&bus);
    canvas->UnsubscribeItemChange();
    canvas->SubscribeItemChange();
    std::vector<int32_t> log;
    RecordingCounter coins, wood;
    coins.key = 101;
    wood.key = 201;
    coins.log = wood.log = &log;
    CollectManager::RegisterTarget(101, &coins);
    CollectManager::RegisterTarget(201, &wood);
    auto publish = [&](const char* source, std::vector<int32_t> ids) {
        response::ItemChangeInfo info;
        info.set_source(source);
        for (int32_t id : ids) {
            auto* item = info.add_balance();
            item->set_id(id);
            item->set_type(1);
            item->set_count(5);
        }
        bus.Publish(ItemChangeEvent{info});
    };
    struct Case {
        const char* source;
        std::vector<int32_t> ids;
        std::vector<int32_t> refreshed;
    };
    const Case cases[] = {
        {"group.create", {}, {}},
        {"claim.wish.cost", {2, 1}, {201, 101}},
        {"random.claw.animal", {1}, {101}},
        {"group.create", {1}, {101}},
        {"Group.create", {1}, {}},  // exact and case-sensitive
        {"shop.buy", {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        log.clear();
        publish(c.source, c.ids);
        EXPECT_EQ(log, c.refreshed);
    }
    canvas->Release();
    log.clear();
    publish("group.create", {1});
    EXPECT_TRUE(log.empty());
    CollectManager::UnregisterTarget(101, &coins);
    CollectManager::UnregisterTarget(201, &wood);
    ActivityEvents::SetBus(nullptr);
}

}  // namespace

namespace {

// The shop, rare-draw, animal-list and arena buttons slide the interface out and hide the head
// points until their dialog closes; the storage button leaves the interface where it is; the
// room button slides it out without hiding the head points, and the room screen's close slides
// it back.
TEST_F(CoreGameCanvasSlideTest, DialogButtonsSlideTheInterfaceOutUntilTheirDialogCloses) {
    engine::Template::Register("Dialog/ShopDialog", [](engine::GameObject& root) { root.AddComponent<ShopDialog>(); });
    engine::Template::Register("Dialog/CaptureGachaDialog", [](engine::GameObject& root) { root.AddComponent<CaptureGachaDialog>(); });
    engine::Template::Register("Dialog/PlayerStorageDialog", [](engine::GameObject& root) { root.AddComponent<PlayerStorageDialog>(); });
    engine::Template::Register("Dialog/AnimalListDialog", [](engine::GameObject& root) { root.AddComponent<QuietAnimalList>(); });
    engine::Template::Register("Dialog/ArenaRankDialog", [](engine::GameObject& root) { root.AddComponent<QuietArenaRank>(); });
    RoomBuildingDialog::RegisterTemplate();
    HomelandContext::Canvas = canvas;
    enum class Slides { kNo, kOut };
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<bool()> showing;
        Slides slides;
    };
    const Case cases[] = {
        {"shop", [this] { canvas->OnButtonShowShop(); }, [] { return DialogUtil::IsDialogShowing<ShopDialog>(); }, Slides::kOut},
        {"rare draw", [this] { canvas->OnButtonShowRareDraw(); }, [] { return DialogUtil::IsDialogShowing<CaptureGachaDialog>(); },
         Slides::kOut},
        {"storage", [this] { canvas->OnButtonShowStorage(); }, [] { return DialogUtil::IsDialogShowing<PlayerStorageDialog>(); },
         Slides::kNo},
        {"animal list", [this] { canvas->OnButtonShowAnimalList(); },
         [] { return DialogUtil::IsDialogShowing<QuietAnimalList>(); }, Slides::kOut},
        {"arena", [this] { canvas->OnButtonShowArena(); }, [] { return DialogUtil::IsDialogShowing<QuietArenaRank>(); },
         Slides::kOut},
        {"room", [this] { canvas->OnButtonShowRoom(); }, [] { return DialogUtil::IsDialogShowing<RoomBuildingDialog>(); },
         Slides::kOut},  // the room scene hides the head points while it is entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        EXPECT_TRUE(c.showing());
        Run(0.4f);
        if (c.slides == Slides::kNo) {
            ExpectOffsets(0, 0, 0, 0, 0);
        } else {
            ExpectOffsets(-300, 300, 300, -400, 300);
        }
        EXPECT_EQ(canvas->HeadPointsShown(), c.slides != Slides::kOut);
        DialogUtil::CloseAll();
        Run(0.4f);
        ExpectOffsets(0, 0, 0, 0, 0);
        EXPECT_TRUE(canvas->HeadPointsShown());
    }
    HomelandContext::Canvas = nullptr;
}

// The camera button: the photo dialog over the slid-out interface with the photo camera on;
// leaving photo mode slides the interface back with the player camera.
TEST_F(CoreGameCanvasSlideTest, TheCameraButtonEntersPhotoModeAndLeavingItBringsTheInterfaceBack) {
    HomelandContext::Canvas = canvas;
    auto* rig = engine::GameObject::Create("Cameras")->AddComponent<SceneCameraManager>();
    auto cam = [](const char* name) {
        return engine::Ref<engine::VirtualCamera>(engine::GameObject::Create(name)->AddComponent<engine::VirtualCamera>());
    };
    rig->photoCamera = cam("Photo");
    rig->playerCamera = cam("Player");
    rig->miniMapCamera = cam("MiniMap");
    canvas->OnButtonShowCamera();
    auto* photo = dynamic_cast<PhotoDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(photo->dialogContext, nullptr);
    EXPECT_FALSE(photo->dialogContext->isGuide);
    EXPECT_TRUE(photo->dialogContext->photoTargets.empty());
    EXPECT_TRUE(rig->photoCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rig->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(canvas->HeadPointsShown());  // the dialog's own
    Run(0.4f);
    ExpectOffsets(-300, 300, 300, -400, 300);
    photo->ExitClick();
    Run(0.4f);
    ExpectOffsets(0, 0, 0, 0, 0);
    EXPECT_TRUE(canvas->HeadPointsShown());
    EXPECT_TRUE(rig->playerCamera->GetGameObject()->ActiveSelf());
    HomelandContext::Canvas = nullptr;
}

// The phone button brings the phone up from the phone button's place, the interface slid out
// and switched off; the phone going down restores both; a second press while up does nothing.
TEST_F(CoreGameCanvasSlideTest, ThePhoneButtonRaisesThePhoneOverTheHiddenInterface) {
    PhoneService::Instance().Reset();
    canvas->Release();
    canvas->Init();  // the phone is wired while the canvas runs
    canvas->phoneBtn = engine::Ref<UiEntity>(Widget("PhoneBtn", {40, 60}, {10, 10})->AddComponent<UiEntity>());
    auto& phone = PhoneService::Instance();
    canvas->OnButtonShowPhone();
    Run(0.6f);
    ASSERT_TRUE(phone.isShown);
    const engine::Vector3 from = canvas->phoneBtn->GetTransform()->Position();
    EXPECT_FLOAT_EQ(phone.currentPose.buttonPosition.x, from.x);
    EXPECT_FLOAT_EQ(phone.currentPose.buttonPosition.y, from.y);
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
    ExpectOffsets(-300, 300, 300, -400, 300);
    const size_t slides = std::count(canvas->calls.begin(), canvas->calls.end(), "SlideUi(in)");
    canvas->OnButtonShowPhone();
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "SlideUi(in)"), static_cast<long>(slides));
    phone.HidePhone(nullptr, true);
    Run(0.6f);
    EXPECT_TRUE(group->GetGameObject()->ActiveSelf());
    ExpectOffsets(0, 0, 0, 0, 0);
    canvas->Release();
    EXPECT_FALSE(phone.slideInterface);
    PhoneService::Instance().Reset();
}

}  // namespace
