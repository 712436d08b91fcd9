// Land 1001's packaged rides, reactions and environment: the carousel, Ferris wheel, seat and
// dance stage are decorations built from the scene description, each with its seats,
// interactable, close-up camera and player area; the golden tree and the bear stand in the scene
// with their own volume; the land's environment lights the scene's sun and water and plays its
// two sound groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/audio/SoundGroups.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/phone/EnvInteraction.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/survival/EnvTriggers.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/survival/ui/DecorationEntity.h"
#include "model/ElementConfig.h"

namespace homeland_views_test {
namespace {

// The ride ids also fix the skins the first test expects, through id - 190: 211 gives 21 and 214
// gives 24. The lamp is seeded alongside them as the decoration that must not become a ride.
constexpr int32_t kCarousel = 211, kWheel = 212, kSeat = 213, kStage = 214, kLamp = 208;

class PackagedRidesTest : public HomelandSceneTest {
protected:
    // Seeds the five elements and loads the skin table before Enter(), because the tests look up
    // the decorations' views right after it and expect skin and model to be in place.
    void SetUp() override {
        for (int32_t id : {kCarousel, kWheel, kSeat, kStage, kLamp}) SeedElement(*user->landPool->detailMap.Item(kLand), id, 1, 1);
        ConfigTables::Skins = Document<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>("element_skin_config");
        Enter();
    }
    // Only the carousel test creates a button, so the pointer is null after the others. The button
    // is destroyed at once so that it cannot react to the next test's player.
    void TearDown() override {
        if (button) engine::DestroyImmediate(button->GetGameObject());
    }
    // Gives null both when the element has no view and when its view carries no ride, so a test
    // that must tell the two apart checks the view first.
    EnvInteractBasic* Ride(int32_t id) {
        auto* d = View<DecorationEntity>(id);
        return d ? d->GetGameObject()->GetComponent<EnvInteractBasic>() : nullptr;
    }
    // The area is searched for through the decoration's children, while the ride component is
    // looked up on the decoration's own object.
    EnvTriggerPlayer* RideArea(int32_t id) {
        auto* d = View<DecorationEntity>(id);
        return d ? d->GetGameObject()->GetComponentInChildren<EnvTriggerPlayer>(true) : nullptr;
    }
    EnvInteractBtn* button = nullptr;
};

TEST_F(PackagedRidesTest, EachRideWearsItsSkinWithItsSeatsCameraAndArea) {
    struct Case {
        int32_t id;
        // The lambdas capture nothing and so convert to plain function pointers, which lets each
        // row carry its own dynamic_cast to the ride type it expects.
        bool (*kind)(EnvInteractBasic*);
        size_t seats;
    } cases[] = {
        {kCarousel, [](EnvInteractBasic* r) { return dynamic_cast<EnvInteractCarousel*>(r) != nullptr; }, 4},
        {kWheel, [](EnvInteractBasic* r) { return dynamic_cast<EnvInteractFerrisWheel*>(r) != nullptr; }, 3},
        {kSeat, [](EnvInteractBasic* r) { return dynamic_cast<EnvInteractGenericSit*>(r) != nullptr; }, 2},
        {kStage, [](EnvInteractBasic* r) { return dynamic_cast<EnvInteractDanceStage*>(r) != nullptr; }, 3},
    };
    for (const auto& c : cases) {
        auto* d = View<DecorationEntity>(c.id);
        ASSERT_NE(d, nullptr) << c.id;
        EXPECT_EQ(d->skinId, c.id - 190) << "the element's only skin";
        ASSERT_NE(d->model, nullptr) << c.id;
        EnvInteractBasic* ride = Ride(c.id);
        ASSERT_NE(ride, nullptr) << c.id;
        EXPECT_TRUE(c.kind(ride)) << c.id;
        // The seat count is checked twice, here on the ride's own points and below on the
        // Interactable's, because the two lists are separate and have to agree.
        EXPECT_EQ(ride->interactPoints.interactPoint.size(), c.seats) << c.id;
        auto* interactable = d->GetGameObject()->GetComponent<Interactable>();
        ASSERT_NE(interactable, nullptr) << c.id;
        EXPECT_EQ(interactable->interact_points.size(), c.seats) << c.id;
        ASSERT_NE(ride->cinematicCamera, nullptr) << c.id;
        // The close-up camera must start switched off; the carousel test shows that it goes on
        // when a ride begins.
        EXPECT_FALSE(ride->cinematicCamera->ActiveSelf()) << c.id;
        ASSERT_NE(RideArea(c.id), nullptr) << c.id;
        // The area has to refer to the ride of its own decoration, otherwise stepping into one
        // ride's area would offer another ride.
        EXPECT_EQ(RideArea(c.id)->interact, ride) << c.id;
    }
    // The lamp stays a plain decoration.
    auto* lamp = View<DecorationEntity>(kLamp);
    // The view is asserted first, since a missing lamp would also have no ride component and the
    // next check would prove nothing.
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->GetGameObject()->GetComponent<EnvInteractBasic>(), nullptr);
}

// Through the packaged area and the button: in with the close-up camera and one use report,
// out with the camera off.
TEST_F(PackagedRidesTest, ThePlayerRidesTheCarouselThroughItsArea) {
    // The button has to exist before the area is entered, as entering is what makes it show.
    button = engine::GameObject::Create("Button")->AddComponent<EnvInteractBtn>();
    Frames(1);
    EnvInteractBasic* carousel = Ride(kCarousel);
    ASSERT_NE(carousel, nullptr);
    // The area is entered by a direct call, so the test does not depend on the physics step or on
    // where the player stands.
    RideArea(kCarousel)->Enter(player);
    ASSERT_TRUE(button->Shown());
    button->OnButtonClick();
    EXPECT_EQ(EnvInteraction::Current(player), carousel);
    EXPECT_TRUE(carousel->cinematicCamera->ActiveSelf());
    int reports = 0;
    for (const auto& r : RequestSender::Instance().queue()) {
        // The queue can hold other requests, so only those with the button's interact event are
        // parsed and counted.
        if (r.sendmsgreq().event() != EnvInteractBtn::kInteractEvent) continue;
        request::ElementDecorateInteractReq req;
        ASSERT_TRUE(req.ParseFromString(r.sendmsgreq().data()));
        EXPECT_EQ(req.eleid(), kCarousel);
        ++reports;
    }
    // Counted before the second click, so the single report belongs to getting on.
    EXPECT_EQ(reports, 1);
    // Lets the boarding move finish before the same button is clicked again, this time to get off.
    Seconds(0.4f);
    button->OnButtonClick();
    EXPECT_EQ(EnvInteraction::Current(player), nullptr);
    EXPECT_FALSE(carousel->cinematicCamera->ActiveSelf());
}

// The stage's prop plays once the player has jumped on and goes idle again when it leaves; the
// stage's lights play while the player stands in its area.
TEST_F(PackagedRidesTest, TheDanceStagePlaysItsPropAndLights) {
    auto* stage = View<DecorationEntity>(kStage);
    ASSERT_NE(stage, nullptr);
    auto* prop = stage->GetGameObject()->GetComponentInChildren<EnvInteractGenericAnimHandler>(true);
    ASSERT_NE(prop, nullptr);
    ASSERT_NE(prop->mixer, nullptr);
    Frames(1);
    EXPECT_EQ(prop->mixer->Current(), "DanceStage_Idle");
    // The ride is begun directly, without area or button, so only the stage's own reaction is
    // under test. The clip is checked after 0.4 s because the prop waits for the jump to end.
    ASSERT_TRUE(EnvInteraction::Begin(player, Ride(kStage)));
    Seconds(0.4f);
    EXPECT_EQ(prop->mixer->Current(), "DanceStage_Play");
    EnvInteraction::End(player, Ride(kStage));
    // No frame runs after End, so the prop must return to its idle clip within that call.
    EXPECT_EQ(prop->mixer->Current(), "DanceStage_Idle");

    // The lights belong to a trigger component of their own and follow the actor entering and
    // leaving, not the ride: by now the ride has ended, and they still play.
    auto* lights = stage->GetGameObject()->GetComponent<EnvTriggerDanceStage>();
    ASSERT_NE(lights, nullptr);
    lights->OnActorEnter(player);
    EXPECT_EQ(lights->animation->Current(), "DanceStage_Lights");
    lights->OnActorExit(player);
    // An empty clip name means that nothing is playing; unlike the prop, the lights have no idle
    // clip to fall back on.
    EXPECT_EQ(lights->animation->Current(), "");
}

// Looks only at the direct children of the game's root and returns the first one with that name,
// or null, so an object nested deeper is not found.
engine::GameObject* SceneChild(HomelandGame* game, const std::string& name) {
    engine::Transform* root = game->GetGameObject()->GetTransform();
    for (int i = 0; i < root->ChildCount(); ++i)
        if (root->GetChild(i)->GetGameObject()->Name() == name) return root->GetChild(i)->GetGameObject();
    return nullptr;
}

TEST_F(PackagedRidesTest, TheGoldenTreeAndTheBearReactToTheTaggedPlayer) {
    engine::GameObject* treeGo = SceneChild(game, "GoldenTree");
    engine::GameObject* bearGo = SceneChild(game, "WavingBear");
    ASSERT_NE(treeGo, nullptr);
    ASSERT_NE(bearGo, nullptr);
    auto* tree = treeGo->GetComponent<EnvTriggerGoldenTree>();
    auto* bear = bearGo->GetComponent<EnvTriggerWavingBear>();
    ASSERT_TRUE(tree && bear);
    for (auto* go : {treeGo, bearGo}) {
        // Each volume must be a trigger, because the reactions below hang on OnTriggerEnter and
        // OnTriggerExit.
        auto* volume = go->GetComponent<engine::SphereCollider>();
        ASSERT_NE(volume, nullptr) << go->Name();
        EXPECT_TRUE(volume->isTrigger) << go->Name();
    }
    Frames(1);
    EXPECT_EQ(tree->animation->Current(), "GoldenTree_RisingIdle");
    EXPECT_EQ(bear->animation->Current(), "Bear_Stop");
    // The handlers take a collider, so the player's own is reused if there is one and a box is
    // added otherwise.
    auto* collider = player->GetGameObject()->GetComponent<engine::BoxCollider>();
    if (!collider) collider = player->GetGameObject()->AddComponent<engine::BoxCollider>();
    // The tag is set before the handlers run, since they react to the tagged player.
    player->GetGameObject()->SetTag("Character");
    tree->OnTriggerEnter(collider);
    bear->OnTriggerEnter(collider);
    // No frame passes between the calls and these checks, so both clips must change inside the
    // handlers.
    EXPECT_EQ(tree->animation->Current(), "GoldenTree_Down");
    EXPECT_EQ(bear->animation->Current(), "Bear_Wave");
    EXPECT_TRUE(bear->Following());
    tree->OnTriggerExit(collider);
    bear->OnTriggerExit(collider);
    // Leaving starts the rising clip, not the GoldenTree_RisingIdle clip the tree showed at first.
    // For the bear only the end of following is checked, not its clip.
    EXPECT_EQ(tree->animation->Current(), "GoldenTree_Rising");
    EXPECT_FALSE(bear->Following());
}

TEST_F(PackagedRidesTest, TheLandsEnvironmentLightsTheSunAndWaterAndPlaysTwoGroups) {
    EnvironmentManager* env = game->envManager;
    ASSERT_NE(env, nullptr);
    ASSERT_NE(env->sunlight, nullptr);
    ASSERT_NE(env->waterRenderer, nullptr);
    EXPECT_NEAR(env->sunlight->color.r, 1.0f, 1e-5f);
    // Colour channels are floats from 0 to 1, so the byte 0xF1 is expected as 241 / 255, about
    // 0.945, within a small tolerance.
    EXPECT_NEAR(env->sunlight->color.g, 0xF1 / 255.0f, 1e-5f);
    EXPECT_FLOAT_EQ(env->sunlight->intensity, 1.1f);
    const auto& water = env->waterRenderer->OwnMaterial();
    // Only the presence of the four colours on the water's material is checked, not their values.
    for (const char* property : {"_BaseColor", "_ShallowColor", "_HorizonColor", "_FoamColor"})
        EXPECT_TRUE(water.HasColor(engine::Shader::PropertyToID(property))) << property;
    const auto& playing = engine::audio::SoundGroups::Current();
    // The size is asserted before the entries are indexed. The order matters too: the farm group
    // comes first, the shore group second.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].group, "Ambience_Farm");
    // The volume is a percentage, so 80 and not 0.8.
    EXPECT_FLOAT_EQ(playing[0].volumePercentage, 80);
    EXPECT_EQ(playing[1].group, "Ambience_Shore");
}

}  // namespace
}  // namespace homeland_views_test
