// The bubbles over a decoration: the change tip of a built one (2 s on arrival, a tap opens the
// skin choice) and the cost bubble of its site; their fades, costs, texts and sale icon.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/survival/SceneCameraManager.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/app/ConfigTables.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/survival/CharacterNPC.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/ui/DecorationTopInfo.h"
#include "game/survival/ui/DecorationEntity.h"
#include "game/homeland/ui/Decorate3Select1Dialog.h"
#include "game/survival/DecorationUpgrade.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"

namespace homeland_views_test {
namespace {

using Core::Model::WorldV2::Effect::BuffCfg;
using Core::Model::WorldV2::Effect::BuffType;
constexpr int32_t kDecoration = 207;  // level 0; its first level needs 15 wood
constexpr int32_t kWood = 201;
constexpr const char* kSite = "Test/DecorationTipSite";
// Sets up a decoration with both of its bubbles: the site's cost bubble from the start, and the
// change tip that appears after Build when an actor enters. Tests drive arrivals and departures by
// calling OnActorEnter and OnActorExit themselves.
class DecorationTipTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        // The site's bubble is the change tip's template, as the decoration registers it.
        DecorationTopInfo::RegisterTemplate(DecorationEntity::kChangeTipTemplate);
        // The lambda runs when the site is instantiated, not here. By then the tip template
        // registered above must exist, since the site's bubble is made from it.
        engine::Template::Register(kSite, [](engine::GameObject& root) {
            auto* site = root.AddComponent<DecorationUpgrade>();
            site->uiRoot = engine::Instantiate(DecorationEntity::kChangeTipTemplate, root.GetTransform())
                               ->GetComponent<DecorationTopInfo>();
        });
        skins = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>();
        auto info = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinInfo>();
        info->id = kDecoration;
        info->skinList = std::vector<int32_t>{11, 12};
        skins->elementSkinInfoCfg.Set(kDecoration, info);
        // The buff has to be in the bundle before Init, because the site's bubble picks its icon
        // while it is being initialised.
        SetFirstSkinBuff(BuffType::SaleVal);
        ConfigTables::Skins = skins;
        Enter();
        decoration = engine::GameObject::Create("Decoration")->AddComponent<DecorationEntity>();
        decoration->SetIdentity(kDecoration, {});
        decoration->ruinPre = kSite;
        decoration->virCamera = engine::GameObject::Create("VirCam");
        // Switched off at the start, so that finding it active later proves the skin choice turned
        // it on.
        decoration->virCamera->SetActive(false);
        decoration->UIRoot = engine::GameObject::Create("UIRoot", decoration->GetTransform());
        decoration->Init();
    }
    // Replaces the whole entry of skin 11 in the bundle that ConfigTables::Skins shares. A bubble
    // already on screen does not follow; the site has to be initialised again to show the change.
    void SetFirstSkinBuff(BuffType type) {
        auto s = std::make_shared<::Core::Model::WorldV2::ElementConfig::SkinInfo>();
        s->skinId = 11;
        auto b = std::make_shared<BuffCfg>();
        b->buffType = type;
        b->target = 1101;
        s->buffCfg = std::vector<std::shared_ptr<BuffCfg>>{b};
        skins->skinCfg.Set(11, s);
    }
    // Raising the level from 0 to 1 with an event makes the decoration a built one, which ends the
    // site and allows the change tip.
    void Build() { decoration->Data.basic->levelStage->lv.SetValue(1); }
    // Null until the tip is first shown, which is how tests tell "never made" from "made and
    // hidden".
    DecorationTopInfo* Tip() const { return decoration->changeTip.Get(); }
    // Both conditions are needed: hidden is set as soon as a hide starts, while the object stays
    // active until the fade has run out.
    static bool Showing(DecorationTopInfo* tip) { return tip && !tip->hidden && tip->GetGameObject()->ActiveSelf(); }

    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle> skins;
    DecorationEntity* decoration = nullptr;
};

TEST_F(DecorationTipTest, ABuiltDecorationShowsItsChangeTipForTwoSeconds) {
    decoration->OnActorEnter(player);
    EXPECT_EQ(Tip(), nullptr) << "not built: no tip";
    Build();
    decoration->OnActorEnter(player);
    ASSERT_TRUE(Showing(Tip()));
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Tip()->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(Tip()->canvasGroup->blocksRaycasts);
    // The tip has now been up for 0.3 + 1.5 = 1.8 s, just short of its 2 s. The next 0.5 s brings
    // it to 2.3 s, enough for the fade-out and the switch-off as well.
    Seconds(1.5f);
    EXPECT_FALSE(Tip()->hidden) << "still within its 2 s";
    Seconds(0.5f);
    EXPECT_TRUE(Tip()->hidden);
    EXPECT_FALSE(Tip()->GetGameObject()->ActiveSelf());
}

TEST_F(DecorationTipTest, TappingTheTipOpensTheSkinChoice) {
    Build();
    decoration->OnActorEnter(player);
    ASSERT_TRUE(Showing(Tip()));
    Seconds(0.3f);  // faded in
    // The player taps the tip's button through the world camera.
    engine::Transform* button = Tip()->GetTransform()->Find("Button");
    ASSERT_NE(button, nullptr);
    auto* camGo = engine::GameObject::Create("World");
    // The camera stands 10 units in front of the button and looks along +z, so the button lies at
    // the middle of its view.
    camGo->GetTransform()->SetPosition(button->Position() + engine::Vector3{0, 0, -10});
    auto* camera = camGo->AddComponent<engine::Camera>();
    camGo->AddComponent<SceneCameraManager>()->worldCamera = engine::Ref<engine::Camera>(camera);
    Frames(1);
    // The tap point is worked out from the button's place in the world, so a change of the tip's
    // layout does not break the test.
    const engine::Vector3 at = camera->WorldToScreenPoint(button->Position());
    engine::InputDriver input;
    input.Down({at.x, at.y});
    // Press and release fall in different frames, so that the input handling sees each of them.
    Frames(1);
    input.Up({at.x, at.y});
    Frames(1);
    EXPECT_TRUE(Tip()->hidden);
    EXPECT_TRUE(decoration->virCamera->ActiveSelf());
    EXPECT_NE(dynamic_cast<Decorate3Select1Dialog*>(DialogUtil::GetTopMostDialog()), nullptr) << "the skin choice is open";
}

TEST_F(DecorationTipTest, NoTipInsideAnEnvironmentInteractionOrForOthers) {
    Build();
    auto* other = engine::GameObject::Create("Npc")->AddComponent<CharacterNPC>();
    decoration->OnActorEnter(other);
    EXPECT_EQ(Tip(), nullptr);
    auto* seatGo = engine::GameObject::Create("Bench");
    auto* seat = seatGo->AddComponent<EnvInteractGenericSit>();
    // The seat needs a point for the player to use, otherwise Begin could not be relied on to
    // succeed.
    seat->interactPoints.interactPoint = {engine::GameObject::Create("Point", seatGo->GetTransform())->GetTransform()};
    ASSERT_TRUE(EnvInteraction::Begin(player, seat));
    decoration->OnActorEnter(player);
    EXPECT_EQ(Tip(), nullptr);
    // Ends the interaction so that the player does not carry it into the teardown.
    EnvInteraction::End(player, seat);
}

TEST_F(DecorationTipTest, AHideRightAfterAShowShrinksFromWhereItWasAndSwitchesOff) {
    Build();
    decoration->OnActorEnter(player);
    // Stops in the middle of the fade-in, where alpha lies between 0 and 1. A fade-out that began
    // from full alpha would jump up and fail the check three frames later.
    Seconds(0.1f);
    DecorationTopInfo* tip = Tip();
    const float alpha = tip->canvasGroup->alpha;
    EXPECT_GT(alpha, 0.0f);
    EXPECT_LT(alpha, 1.0f);
    decoration->OnActorExit(player);
    EXPECT_FALSE(tip->canvasGroup->blocksRaycasts) << "taps stop at once";
    Frames(3);
    EXPECT_LT(tip->canvasGroup->alpha, alpha);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(tip->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(tip->GetGameObject()->ActiveSelf());
    // The next arrival starts again from nothing.
    decoration->OnActorEnter(player);
    // Checked without running a frame: the show itself resets alpha to 0. The pointer taken
    // earlier is still the shown tip, so the object is reused and not made anew.
    EXPECT_FLOAT_EQ(tip->canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(Showing(tip));
}

TEST_F(DecorationTipTest, TheSiteBubbleShowsCostsTextsAndTheSaleIcon) {
    ASSERT_NE(decoration->upgradeView, nullptr);
    DecorationTopInfo* bubble = decoration->upgradeView->uiRoot;
    ASSERT_NE(bubble, nullptr);
    const auto* entry = bubble->costItems.Find(kWood);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->Get(), nullptr);
    EXPECT_EQ(entry->Get()->resCntText->text, "15");  // the full amount required
    EXPECT_TRUE(bubble->icon->GetGameObject()->ActiveSelf());
    ASSERT_TRUE(bubble->icon->sprite);

    decoration->upgradeView->OnActorEnter(player);
    EXPECT_TRUE(Showing(bubble));
    ASSERT_TRUE(bubble->ClickAction);
    decoration->upgradeView->OnActorExit(player);
    EXPECT_TRUE(bubble->hidden);

    // Not a sale bonus: the icon goes; no skin information: it stays as it was.
    SetFirstSkinBuff(BuffType::ProductOutputPer);
    // Initialising with the same site model reads the configuration again; the changed buff alone
    // would not move the icon.
    decoration->upgradeView->Init(decoration->upgradeView->Site());
    EXPECT_FALSE(bubble->icon->GetGameObject()->ActiveSelf());
    skins->elementSkinInfoCfg.Clear();
    // The icon was off from the step before. It is switched on by hand so that a wrong hide during
    // Init would show.
    bubble->icon->GetGameObject()->SetActive(true);
    decoration->upgradeView->Init(decoration->upgradeView->Site());
    EXPECT_TRUE(bubble->icon->GetGameObject()->ActiveSelf());
}

TEST_F(DecorationTipTest, TheSiteBubbleRereadsItsTextsInANewLanguage) {
    ASSERT_NE(decoration->upgradeView, nullptr);
    DecorationTopInfo* bubble = decoration->upgradeView->uiRoot;
    auto desc = std::make_shared<Core::Model::WorldV2::Resource::ElementDescInfo>();
    desc->name = "deco_name_before";
    desc->desc = "deco_desc";
    ConfigTables::Res->elementModel.Set(kDecoration, desc);
    // The new description was added after the bubble was built, so the bubble takes it up when the
    // language event arrives.
    EventBusObj::Instance()->MyEventBus->Publish(EventChangeLanguage{});
    const std::string before = bubble->decorationNameText->text;
    EXPECT_EQ(before, engine::Localization::Get("deco_name_before"));
    // The table shares this object, so changing the name here changes the configuration. The
    // bubble keeps its old text until the next event is published.
    desc->name = "deco_name_after";
    EventBusObj::Instance()->MyEventBus->Publish(EventChangeLanguage{});
    EXPECT_EQ(bubble->decorationNameText->text, engine::Localization::Get("deco_name_after"));
    EXPECT_EQ(bubble->decorationDescText->text, engine::Localization::Format("deco_desc"));
}

// Shown, the tip turns with the world camera every frame; hidden, it keeps its last turn.
TEST_F(DecorationTipTest, AShownTipFacesTheWorldCamera) {
    auto* camGo = engine::GameObject::Create("World");
    camGo->AddComponent<SceneCameraManager>()->worldCamera = engine::Ref<engine::Camera>(camGo->AddComponent<engine::Camera>());
    Build();
    decoration->OnActorEnter(player);
    DecorationTopInfo* tip = Tip();
    const struct {
        float yaw;
        bool show;
        float want;
    } steps[] = {{40, true, 40}, {40.01f, true, 40.01f}, {90, false, 40.01f}, {-30, true, -30}};
    for (const auto& step : steps) {
        // Entering again also renews the showing, so the tip does not run out while the steps go
        // on.
        if (step.show) decoration->OnActorEnter(player);
        else decoration->OnActorExit(player);
        camGo->GetTransform()->SetLocalEulerAngles({20, step.yaw, 0});
        Frames(1);
        engine::GameObject* want = engine::GameObject::Create("Want");
        want->GetTransform()->SetLocalEulerAngles({20, step.want, 0});
        const engine::Quaternion a = tip->GetTransform()->Rotation(), b = want->GetTransform()->Rotation();
        // A quaternion and its negative describe the same rotation. The sign of the dot product
        // brings both to the same side before single components are compared.
        const float sign = engine::Quaternion::Dot(a, b) < 0 ? -1.0f : 1.0f;
        EXPECT_NEAR(sign * a.y, b.y, 1e-6f) << step.yaw;
        EXPECT_NEAR(sign * a.w, b.w, 1e-6f) << step.yaw;
    }
}

}  // namespace
}  // namespace homeland_views_test
