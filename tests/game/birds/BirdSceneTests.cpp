// Birds on the packaged land 1001 on the manual clock: ripe bird crops seat birds on the perch
// clusters of their region, a player within the warning range scares one off (its crop collected
// by one crop update, the fright reported once), a flight seen by the world camera goes 100 units
// ahead and 10 up and ends with the bird destroyed.
#include <gtest/gtest.h>

#include <set>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/birds/HomelandBird.h"
#include "game/birds/PointPlacement.h"
#include "game/birds/BirdOperations.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/birds/ui/BirdView.h"
#include "game/birds/BirdPerches.h"
#include "game/photo/PhotoTargetBoxes.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/activities/ui/CommonActivityViewMgr.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/birds/ui/BirdCardSettlementDialog.h"
#include "game/birds/DepthTextureCheck.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VirtualCamera.h"
#include "engine/math/Quaternion.h"
#include "game/guide/GuideEntity.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kSparrowA = 410, kSparrowB = 411, kRare = 412, kPond = 420;

class BirdSceneTest : public HomelandSceneTest {
protected:
    BirdSceneTest() {
        auto& land = **user->landPool->detailMap.Find(kLand);
        SeedElement(land, kSparrowA, 1, 1);
        SeedElement(land, kSparrowB, 1, 1);
        SeedElement(land, kRare, 1, 3);
        ConfigTables::Birds = Document<::Core::Model::WorldV2::BirdConfig::BirdCfgBundle>("bird_config");
        BirdOperations::Sender = [this](ws_proto::Req r) { sent.push_back(r); };
        engine::Screen::SetResolution(1080, 1920);
    }
    ~BirdSceneTest() override { BirdOperations::Sender = nullptr; }
    CropBirdPointGroupEntity* Group(int32_t id) {
        const auto* g = HomelandContext::MapData->ElementGroups().Find(id);
        return g ? dynamic_cast<CropBirdPointGroupEntity*>(g->Get()) : nullptr;
    }
    int Terrified() const {
        int n = 0;
        for (const auto& r : sent)
            if (r.sendmsgreq().event() == "element.bird.terrify") {
                request::ElementBirdTerrifyReq t;
                t.ParseFromString(r.sendmsgreq().data());
                n += t.terrifycnt();
            }
        return n;
    }
    // The scene's world camera high above the perches, looking down at them.
    void LookAtPerches() { Aim({90, 0, 0}); }
    // The same camera looking up at the sky.
    void LookAway() { Aim({-90, 0, 0}); }
    void Aim(engine::Vector3 euler) {
        engine::Camera* cam = SceneCameraManager::Instance()->WorldCamera();
        ASSERT_NE(cam, nullptr);
        cam->GetTransform()->SetPosition({9, 30, 1.5f});
        cam->GetTransform()->SetEulerAngles(euler);
    }
    std::vector<ws_proto::Req> sent;
};

TEST_F(BirdSceneTest, RipeBirdCropsSitOnTheClustersOfTheirRegion) {
    Enter();
    CropBirdPointGroupEntity* common = Group(1303);
    CropBirdPointGroupEntity* rare = Group(1403);
    ASSERT_NE(common, nullptr);
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(common->SeatedCount(), 2u);
    EXPECT_EQ(rare->SeatedCount(), 1u);
    EXPECT_EQ(HomelandBird::LiveBirds().size(), 3u);
    // Both common birds on the four-perch cluster (half of it may hold birds), the rare one on its own.
    for (int32_t id : {kSparrowA, kSparrowB}) {
        HomelandBird* b = common->Seated(id);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->DropPoint->Parent()->GetGameObject()->Name(), "Perches_A");
        EXPECT_EQ(b->View->GetTransform()->Position(), b->DropPoint->Position());
        EXPECT_FLOAT_EQ(b->View->sphere->radius, 4.5f);
        EXPECT_FALSE(b->View->glow);
        EXPECT_EQ(b->Data.Config->priceCnt, 50);
    }
    HomelandBird* r = rare->Seated(kRare);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DropPoint->Parent()->GetGameObject()->Name(), "Perches_C");
    EXPECT_TRUE(r->Data.IsRare);
    EXPECT_TRUE(r->View->glow);
    // The idle loop runs: states change while nobody comes near.
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        Seconds(1);
        seen.insert(r->View->lastTrigger);
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_EQ(Terrified(), 0);
}

TEST_F(BirdSceneTest, APlayerWithinTheWarningRangeScaresTheBirdAndItsCropIsCollectedOnce) {
    Enter();
    LookAtPerches();
    CropBirdPointGroupEntity* common = Group(1303);
    ASSERT_NE(common, nullptr);
    HomelandBird* bird = common->Seated(kSparrowA);
    ASSERT_NE(bird, nullptr);
    BirdView* view = bird->View.Get();
    const engine::Vector3 perch = view->GetTransform()->Position();
    // Inside the trigger but farther than 3: nothing.
    player->GetTransform()->SetPosition(perch + engine::Vector3{0, 0, 4});
    view->trigger->Enter(player);
    view->trigger->Stay();
    EXPECT_EQ(Terrified(), 0);
    EXPECT_EQ(bird->Data.Mode, BirdMode::Fall);

    player->GetTransform()->SetPosition(perch + engine::Vector3{0, 0, 2.5f});
    view->trigger->Stay();
    EXPECT_EQ(view->lastTrigger, "Fly");  // jumped, then took off in the camera's sight
    EXPECT_EQ(bird->Data.Mode, BirdMode::Fly);
    EXPECT_EQ(Terrified(), 1);
    auto crops = OperationsOf(public_::ElementOperateCropUpdate);
    ASSERT_EQ(crops.size(), 1u);
    ASSERT_TRUE(crops[0].operatemap().contains(kSparrowA));
    EXPECT_EQ(crops[0].operatemap().at(kSparrowA).influencemap().at(0), 1);
    EXPECT_FALSE(common->Occupied(nullptr));
    EXPECT_EQ(common->SeatedCount(), 1u);

    // A fleeing bird ignores the player and the photo.
    view->trigger->Stay();
    bird->OnPhotographed();
    EXPECT_EQ(Terrified(), 1);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCropUpdate).size(), 1u);

    // It flies 100 ahead and 10 up, then is gone; the collected crop brings no bird back.
    engine::Vector3 forward = view->GetTransform()->Forward();
    forward.y = 0;
    const engine::Vector3 expected = perch + forward.normalized() * 100 + engine::Vector3{0, 10, 0};
    engine::Ref<BirdView> ref(view);
    engine::Vector3 last = perch;
    float highest = perch.y;
    for (int i = 0; i < 60 * 30 && ref; ++i) {
        last = ref->GetTransform()->Position();
        highest = std::max(highest, last.y);
        Frames(1);
    }
    EXPECT_FALSE(ref);
    EXPECT_LT((last - expected).magnitude(), 0.5f) << last.x << " " << last.y << " " << last.z;
    EXPECT_GT(highest, perch.y + 9.0f);
    EXPECT_EQ(HomelandBird::LiveBirds().size(), 2u);
    EXPECT_EQ(common->SeatedCount(), 1u);
}

TEST_F(BirdSceneTest, AFlightNobodySeesIsAJump) {
    Enter();
    LookAway();
    CropBirdPointGroupEntity* common = Group(1303);
    HomelandBird* bird = common->Seated(kSparrowB);
    ASSERT_NE(bird, nullptr);
    engine::Ref<BirdView> view(bird->View.Get());
    player->GetTransform()->SetPosition(view->GetTransform()->Position());
    view->trigger->Enter(player);
    view->trigger->Stay();
    Frames(1);
    EXPECT_FALSE(view);
    EXPECT_EQ(Terrified(), 1);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCropUpdate).size(), 1u);
}

// Each idle state turns the perched bird to its perch's direction and a new random yaw of at
// most 15 degrees off it, from where it faces at that moment.
TEST_F(BirdSceneTest, EachIdleStateTurnsTheBirdToANewYawNearItsPerch) {
    Enter();
    CropBirdPointGroupEntity* common = Group(1303);
    HomelandBird* bird = common->Seated(kSparrowB);
    ASSERT_NE(bird, nullptr);
    engine::Ref<BirdView> view(bird->View.Get());
    auto* perch = engine::GameObject::Create("Perch")->GetTransform();
    perch->SetEulerAngles({0, 90, 0});
    bird->DropPoint = perch;
    std::vector<engine::Quaternion> faced;
    for (int round = 0; round < 6; ++round) {
        view->GetTransform()->SetEulerAngles({0, -60.0f * round, 0});
        bird->NextIdleState();
        Seconds(0.3f);
        ASSERT_TRUE(view);
        const engine::Quaternion now = view->GetTransform()->Rotation();
        EXPECT_LE(engine::Quaternion::Angle(now, perch->Rotation()), 15.01f) << round;
        faced.push_back(now);
    }
    int distinct = 0;
    for (size_t i = 1; i < faced.size(); ++i) distinct += engine::Quaternion::Angle(faced[i], faced[i - 1]) > 0.01f;
    EXPECT_GE(distinct, 3) << "each turn has its own direction";
    bird->DropPoint = nullptr;
    engine::Destroy(perch->GetGameObject());
}

TEST_F(BirdSceneTest, AnUnluckyPhotoSendsAPerchedBirdOffItsChanceGrowingUntilThen) {
    Enter();
    LookAway();
    HomelandBird* bird = Group(1303)->Seated(kSparrowA);
    ASSERT_NE(bird, nullptr);
    EXPECT_FLOAT_EQ(bird->Data.FleeChance, 0.6f);
    std::vector<float> chances;
    // Nobody watches: the bird that flees is gone at once.
    for (int i = 0; i < 4 && HomelandBird::FindLive(kSparrowA); ++i) {
        chances.push_back(bird->Data.FleeChance);
        bird->OnPhotographed();
    }
    // Fled at the latest when the chance reached 1; the chances seen rose by 0.2 each time.
    EXPECT_EQ(HomelandBird::FindLive(kSparrowA), nullptr);
    ASSERT_LE(chances.size(), 3u);
    for (size_t i = 0; i < chances.size(); ++i) EXPECT_NEAR(chances[i], 0.6f + 0.2f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(OperationsOf(public_::ElementOperateCropUpdate).size(), 1u);
    EXPECT_EQ(Terrified(), 0);  // a photo is no fright
}

// The camera spot opens only where a perched bird sits and closes on every exit; a region without a
// flocking row seats nothing and says so.
TEST_F(BirdSceneTest, TheCameraSpotOpensOnlyWithAPerchedBirdAndClosesOnEveryExit) {
    Enter();
    std::vector<bool> spots;
    auto* bus = EventBusObj::Instance()->MyEventBus.Get()->Bus();
    const EventHandler<CameraSpotEvent> record([&spots](const CameraSpotEvent& e) { spots.push_back(e.InRange); });
    bus->Subscribe<CameraSpotEvent>(record);
    CropBirdPointGroupEntity* common = Group(1303);
    ASSERT_NE(common, nullptr);
    DropPointRoot *occupied = nullptr, *empty = nullptr;
    for (DropPointRoot* root : common->Roots()) {
        bool any = false;
        for (DropPoint* p : root->entities) any = any || common->Occupied(p);
        (any ? occupied : empty) = root;
    }
    ASSERT_NE(occupied, nullptr);
    ASSERT_NE(empty, nullptr);
    occupied->OnActorEnter(player);
    occupied->OnActorExit(player);
    empty->OnActorEnter(player);
    empty->OnActorExit(player);
    EXPECT_EQ(spots, (std::vector<bool>{true, false, false}));
    bus->Unsubscribe<CameraSpotEvent>(record);

    engine::LogCapture log;
    ConfigTables::Birds->birdFlockingCfg.Clear();
    common->CollectRoots();
    EXPECT_TRUE(common->Roots().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "BirdPointEntityGroup: No available Config"));
}

TEST(BirdModel, IdleDurationsAndFlightPaths) {
    BirdData d;
    const std::pair<BirdAnimState, float> durations[] = {{BirdAnimState::Idle_A, 5},  {BirdAnimState::Idle_B, 3},
                                                         {BirdAnimState::Eat, 5},     {BirdAnimState::Clicked, 1},
                                                         {BirdAnimState::Spin, 1.2f}, {BirdAnimState::Fly, -1}};
    for (const auto& [state, seconds] : durations) EXPECT_FLOAT_EQ(d.StateDurations.at(state), seconds) << BirdAnimTrigger(state);
    EXPECT_FALSE(d.StateDurations.count(BirdAnimState::Jump));
    const struct {
        engine::Vector3 p0, p1, p2;
        size_t points;
    } paths[] = {
        {{0, 0, 0}, {4.85f, 0, 0}, {9.7f, 0, 0}, 4},  // a 9.7-unit polygon at spacing 2
        {{0, 0, 0}, {0.9f, 0, 0}, {1.9f, 0, 0}, 0},   // under 2: no points, no time
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
    };
    for (const auto& c : paths) {
        const auto pts = BezierPath::SampleBySpacing(2, c.p0, c.p1, c.p2);
        ASSERT_EQ(pts.size(), c.points);
        if (!pts.empty()) { EXPECT_EQ(pts.back(), c.p2); }  // the end kept, the start left out
        if (pts.empty()) { EXPECT_EQ(BezierPath::Length(pts), 0.0f); }
    }
    EXPECT_EQ(BezierPath::Evaluate({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), (engine::Vector3{1, 1, 0}));
}

int Settles(const std::vector<ws_proto::Req>& sent) {
    int n = 0;
    for (const auto& r : sent) n += r.sendmsgreq().event() == "gameplay.bird.settle";
    return n;
}

BirdCardSettlementDialog* Card() {
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* c = dynamic_cast<BirdCardSettlementDialog*>(d)) return c;
    return nullptr;
}

TEST_F(BirdSceneTest, PhotoModeReportsAShotOnceAndLeavesOnce) {
    Enter();
    LookAtPerches();
    auto* cam = SceneCameraManager::Instance()->WorldCamera();
    cam->GetTransform()->SetPosition({9, 0.3f, -3});
    cam->GetTransform()->SetRotation(engine::Quaternion::LookRotation(engine::Vector3{9, 0.3f, 1.5f} - engine::Vector3{9, 0.3f, -3}));
    player->GetTransform()->SetPosition({9, 0, -3});
    // The photo camera keeps this lens (the shot below is framed for it).
    ASSERT_NE(SceneCameraManager::Instance()->GetPhotoControl(), nullptr);
    SceneCameraManager::Instance()->GetPhotoControl()->defaultFieldOfView = cam->fieldOfView;
    PhotoDialog* dialog = PhotoDialog::Open();
    ASSERT_NE(dialog, nullptr);
    auto* canvas = dynamic_cast<CoreGameCanvas*>(HomelandContext::Canvas);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "SlideUi(in)"), 1);  // hidden
    Seconds(0.6f);
    EXPECT_EQ(dialog->frameSize.x, 960.0f);  // shrunk from full screen to the designed frame
    ASSERT_EQ(dialog->Sheet().entries.size(), 2u);
    clock->SetLocalOffsetSeconds(-9 * 3600);  // 08:00 UTC on the server is the evening before here
    auto* shutter = dialog->GetTransform()->Find("photoBtn")->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(shutter, nullptr);
    shutter->onClick.Invoke();  // the shutter button
    shutter->onClick.Invoke();  // before the card's back action: ignored
    EXPECT_EQ(Settles(sent), 1);
    Seconds(0.3f);
    BirdCardSettlementDialog* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->buttonText->text, engine::Localization::Get("button_photos_sell"));
    EXPECT_TRUE(card->gaveUpObj->ActiveSelf());
    EXPECT_EQ(card->coins->text, "x" + std::to_string(dialog->Sheet().totalCoins));
    EXPECT_EQ(card->photoDate->text, "Jan 14.2027");
    EXPECT_EQ(card->birdImage->texture, dialog->lastPicture);
    clock->SetLocalOffsetSeconds(0);
    ASSERT_NE(dialog->lastPicture, nullptr);
    EXPECT_EQ(dialog->lastPicture->width(), 960);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(card->swapMask->GetTransform()->LocalPosition().x, BirdCardSettlementDialog::kMaskX);
    const engine::Ref<BirdCardSettlementDialog> sold(card);
    card->enterButton->onClick.Invoke();
    card->enterButton->onClick.Invoke();  // once only
    EXPECT_EQ(card->flights, 1);
    Seconds(2.0f);  // closed once the coins have landed
    EXPECT_FALSE(sold);
    // An empty shot: the viewfinder turned away; only "continue".
    cam->GetTransform()->SetRotation(engine::Quaternion::LookRotation({0, 0, -1}));
    Seconds(0.1f);
    dialog->OnShutterClick();
    EXPECT_EQ(Settles(sent), 1);  // nothing to settle
    Seconds(0.3f);
    card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->buttonText->text, engine::Localization::Get("button_continue"));
    EXPECT_FALSE(card->gaveUpObj->ActiveSelf());
    EXPECT_EQ(card->coins->text, "");
    card->enterButton->onClick.Invoke();
    Seconds(0.1f);
    // Several shots later one tap leaves once.
    auto* exit = dialog->GetTransform()->Find("exitBtn")->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(exit, nullptr);
    exit->onClick.Invoke();  // the exit button
    exit->onClick.Invoke();
    EXPECT_EQ(std::count(canvas->calls.begin(), canvas->calls.end(), "SlideUi(out)"), 1);  // back
    Frames(1);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<PhotoDialog>());
}

// The viewfinder scales with the screen's width round the screen's centre; the slider zooms the
// photo camera from 90 to 60 degrees; leaving gives the player camera back and plays the photo
// activity's queued outputs once.
TEST_F(BirdSceneTest, TheViewfinderFollowsTheScreenAndTheSliderZooms) {
    Enter();
    LookAtPerches();
    auto* manager = SceneCameraManager::Instance();
    auto* photoCam = engine::GameObject::Create("PhotoCamera")->AddComponent<engine::VirtualCamera>();
    manager->photoCamera = engine::Ref<engine::VirtualCamera>(photoCam);
    const struct {
        int32_t width, height;
        engine::Rect finder;
    } screens[] = {{1080, 1920, {60, 320, 960, 1280}}, {1440, 2560, {80, 1280 - 640 * 4.0f / 3, 1280, 1280 * 4.0f / 3}}};
    auto* playerCam = engine::GameObject::Create("PlayerCamera")->AddComponent<engine::VirtualCamera>();
    manager->playerCamera = engine::Ref<engine::VirtualCamera>(playerCam);
    ActivityOutputAnim* feathers = nullptr;
    ASSERT_TRUE(ActivityOutputAnimUtil::TryGetAnim(Core::Model::Activity::ActivityType::FeatherShot, feathers));
    feathers->ClearAll();
    for (const auto& c : screens) {
        engine::Screen::SetResolution(c.width, c.height);
        PhotoDialog* dialog = PhotoDialog::Open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(photoCam->GetGameObject()->ActiveSelf());
        EXPECT_FALSE(playerCam->GetGameObject()->ActiveSelf());
        int played = 0;
        feathers->AddAnim([&played] { ++played; });  // queued while photographing
        EXPECT_EQ(played, 0);
        const engine::Rect f = PhotoTargetBoxes::GetViewfinder();
        EXPECT_NEAR(f.x, c.finder.x, 0.01f) << c.width;
        EXPECT_NEAR(f.y, c.finder.y, 0.01f) << c.width;
        EXPECT_NEAR(f.width, c.finder.width, 0.01f) << c.width;
        EXPECT_NEAR(f.height, c.finder.height, 0.01f) << c.width;
        dialog->UpdateCameraFov(0.5f);
        EXPECT_FLOAT_EQ(photoCam->fieldOfView, 75);
        dialog->UpdateCameraFov(3);  // past the end: 60
        EXPECT_FLOAT_EQ(photoCam->fieldOfView, 60);
        dialog->ExitClick();
        dialog->ExitClick();
        EXPECT_EQ(played, 1);  // played once on leaving
        EXPECT_FALSE(photoCam->GetGameObject()->ActiveSelf());
        EXPECT_TRUE(playerCam->GetGameObject()->ActiveSelf());
        Frames(2);
    }
    engine::Screen::SetResolution(1080, 1920);
}

TEST_F(BirdSceneTest, TheGuidedPhotoPricesItsBirdsAtFourStarsSettlesOnceAndEndsTheGuideOnce) {
    Enter();
    LookAtPerches();
    auto* cam = SceneCameraManager::Instance()->WorldCamera();
    cam->GetTransform()->SetPosition({30, 1, 0});
    cam->GetTransform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
    player->GetTransform()->SetPosition({30, 0, -1});
    auto* marker = engine::GameObject::Create("PhotoGuide");
    auto* guide = marker->AddComponent<GuideCameraEntity>();
    guide->root = engine::GameObject::Create("Marker", marker->GetTransform());
    guide->birdRoot = engine::GameObject::Create("Birds", marker->GetTransform());
    guide->birdAssetPath = "Bird_2501";
    for (float x : {29.0f, 31.0f}) {
        auto* point = engine::GameObject::Create("Point", guide->birdRoot->GetTransform());
        point->GetTransform()->SetPosition({x, 0.5f, 4});
        guide->birdPoints.push_back(point->GetTransform());
    }
    int finished = 0;
    guide->OnGuideDone();
    EXPECT_FALSE(guide->root->ActiveSelf());
    EXPECT_FLOAT_EQ(cam->fieldOfView, 90);
    ASSERT_EQ(guide->Birds().size(), 2u);
    auto* dialog = dynamic_cast<PhotoDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->dialogContext && dialog->dialogContext->isGuide);
    auto done = std::move(dialog->dialogContext->onGuideFinished);
    dialog->dialogContext->onGuideFinished = [&finished, done] {
        ++finished;
        if (done) done();
    };
    EXPECT_FALSE(dialog->exitShown);  // no way out but the shot
    dialog->UpdateCameraFov(0.5f);
    EXPECT_FLOAT_EQ(dialog->slider, 0);  // the zoom stays at 0 while guided
    Seconds(0.6f);
    ASSERT_EQ(dialog->Sheet().entries.size(), 2u);
    for (const auto& e : dialog->Sheet().entries) {
        EXPECT_FLOAT_EQ(e.coefficient, 4.0f);
        ASSERT_NE(e.Config, nullptr);
        EXPECT_EQ(e.Config->id, 2501);
    }
    sent.clear();
    dialog->OnShutterClick();
    ASSERT_EQ(Settles(sent), 1);
    request::GameplayBirdSettle settle;
    settle.ParseFromString(sent.back().sendmsgreq().data());
    ASSERT_EQ(settle.settlelist_size(), 2);
    for (const auto& e : settle.settlelist()) {
        EXPECT_EQ(e.birdid(), 2501);  // by configuration id
        EXPECT_FLOAT_EQ(e.coeff(), 4.0f);
    }
    Seconds(0.3f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(marker->ActiveSelf());  // the guided photo switched the marker off
    ASSERT_NE(Card(), nullptr);
    Card()->BackClick();
    Seconds(0.1f);
    dialog->OnShutterClick();
    Seconds(0.3f);
    EXPECT_EQ(finished, 1);  // once
}

TEST_F(BirdSceneTest, OnlyBirdsNearUnblockedAndInsideTheFrameAreVisible) {
    Enter();
    LookAtPerches();
    auto* cam = SceneCameraManager::Instance()->WorldCamera();
    auto* check = engine::GameObject::Create("Check")->AddComponent<DepthTextureCheck>();
    check->mainCamera = cam;
    HomelandBird* bird = Group(1303)->Seated(kSparrowA);
    ASSERT_NE(bird, nullptr);
    const engine::Vector3 c = bird->View->center->Position();
    auto place = [&](float distance) {
        cam->GetTransform()->SetPosition(c + engine::Vector3{0, 0, -distance});
        cam->GetTransform()->SetRotation(engine::Quaternion::LookRotation({0, 0, 1}));
        Frames(2);  // the physics world takes the moved colliders
    };
    const struct {
        float distance;
        bool visible;
    } distances[] = {{5, true}, {19.5f, true}, {20.5f, false}};
    for (const auto& d : distances) {
        place(d.distance);
        check->OnEndCameraRendering(cam);
        EXPECT_EQ(bird->View->InView, d.visible) << d.distance;
    }
    // Another camera's rendering changes nothing.
    place(5);
    auto* other = engine::GameObject::Create("Other")->AddComponent<engine::Camera>();
    bird->View->InView = false;
    check->OnEndCameraRendering(other);
    EXPECT_FALSE(bird->View->InView);
    // The frame's right edge on the bird's screen point: outside.
    const engine::Vector3 s = cam->WorldToScreenPoint(c);
    check->frameRect = {0, 0, s.x, 1920};
    check->OnEndCameraRendering(cam);
    EXPECT_FALSE(bird->View->InView);
    check->frameRect = {};
    // A wall between: tagged "Block" hides the bird, untagged not.
    auto* wall = engine::GameObject::Create("Wall");
    wall->GetTransform()->SetPosition(c + engine::Vector3{0, 0, -2});
    wall->AddComponent<engine::BoxCollider>()->size = {3, 3, 0.2f};
    Frames(2);
    check->OnEndCameraRendering(cam);
    EXPECT_TRUE(bird->View->InView);  // the rays take every hit: the bird's own mesh behind it counts
    wall->SetTag("Block");
    check->OnEndCameraRendering(cam);
    EXPECT_FALSE(bird->View->InView);
    engine::DestroyImmediate(wall);
    Frames(2);
    // The frame frames the skinned mesh's bounds: moved out of the frame, the bird is not in it
    // though its centre is; without a skinned mesh it never is.
    auto* mesh = bird->View->GetGameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    check->OnEndCameraRendering(cam);
    EXPECT_TRUE(bird->View->InView);
    mesh->localBounds.center = {0, 30, 0};
    check->OnEndCameraRendering(cam);
    EXPECT_FALSE(bird->View->InView);
    engine::DestroyImmediate(mesh);
    check->OnEndCameraRendering(cam);
    EXPECT_FALSE(bird->View->InView);
}

}  // namespace
}  // namespace homeland_views_test
