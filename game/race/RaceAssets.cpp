/*
 * Registers the builders that assemble the race's objects from engine components when a template
 * is instantiated. Racers share one builder, which differs for the player and the AI in layer,
 * tag, input, steering parts and view class; animals, coins, birds and the bucket burst each have
 * their own. The pieces are wired by handing references to components just added, so a part has to
 * be created before whatever points at it. Sensing ranges are trigger spheres, with extra ranges
 * placed on child objects.
 */
#include "game/race/RaceAssets.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/Animator.h"

#include "engine/core/Layers.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/ObstacleSensors.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/AnimalRoadBlock.h"
#include "game/race/ArrowView.h"
#include "game/race/TrackBuilder.h"
#include "game/race/TurboCharacterManager.h"
#include "game/survival/CharacterFightData.h"
#include "game/survival/WaypointFollower.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/homeland/CharacterSkinBuilder.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/race/CharacterView.h"
#include "game/survival/CharacterPathfind.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/birds/BirdChhirpCheck.h"

namespace {
using engine::GameObject;

GameObject* Child(GameObject& root, const char* name) { return GameObject::Create(name, root.GetTransform()); }

// A "Model" child with an animator taking the given triggers.
engine::Animator* Animated(GameObject& root, std::initializer_list<const char*> triggers) {
    auto* animator = Child(root, "Model")->AddComponent<engine::Animator>();
    for (const char* t : triggers) animator->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
    return animator;
}

// Builds either kind of racer; `View` has to match `ai`, since the flag picks the layer, tag and
// AI parts while `View` picks the behaviour. The view is attached after the body, capsule, input,
// manager and, for an AI, the driver, so these are already on the object when it arrives.
template <class View>
View* MakeRacer(GameObject& root, bool ai) {
    root.SetLayer(ai ? RaceAssets::kAiLayer : RaceAssets::kPlayerLayer);
    root.SetTag(ai ? "Turbo_AI" : "Player");
    auto* body = root.AddComponent<engine::Rigidbody>();
    // The engine applies no gravity to this body, so any vertical motion has to come from code.
    body->useGravity = false;
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.6f;
    // Half the height puts the capsule's bottom at y = 0 and its top at 1.6: the object's origin
    // is at the racer's feet, and the head point below sits at the crown. Change height and centre
    // together.
    capsule->center = {0, 0.8f, 0};
    auto* input = root.AddComponent<engine::InputReader>();
    if (!ai) input->joystickName = "Movement";
    auto* manager = root.AddComponent<TurboCharacterManager>();
    // Every layer except 8 and 9, so a ground test with this mask can't take another racer, or the
    // racer's own capsule, for ground.
    manager->groundMask = ~((1 << RaceAssets::kPlayerLayer) | (1 << RaceAssets::kAiLayer));
    GameObject* model = Child(root, "Model");
    // The player's skin under the model: the rider's gender swaps its meshes. Without the packaged
    // description the rider keeps a skin that has no looks.
    if (const nlohmann::json player = CharacterSkinBuilder::PackagedPlayer(); player.is_object())
        CharacterSkinBuilder::Build(*model, player, "race rider");
    else
        model->AddComponent<CharacterPlayerSkin>();
    manager->characterModel = engine::Ref<engine::Transform>(model->GetTransform());
    GameObject* head = Child(root, "HeadPoint");
    head->GetTransform()->SetLocalPosition({0, 1.6f, 0});
    GameObject::Create("LookAtPoint", head->GetTransform());
    GameObject* effects = Child(root, "EffectRoot");
    for (const char* e : {"Operate_924", "Operate_Be_Hit", "Operate_Slow_Down", "Compete_VFX_Gold"})
        GameObject::Create(e, effects->GetTransform())->AddComponent<engine::ParticleSystem>();
    // An AI gets a driver, a guide point and two obstacle sensors in place of a named joystick.
    if (ai) {
        root.AddComponent<WaypointFollower>()->moveSpeed = 60;
        root.AddComponent<WayPointMoveProgress>();
        GameObject* sensors = Child(root, "Sensors");
        auto* s = sensors->AddComponent<engine::ObstacleSensors>();
        s->rayLength = 3;
        // The mounts sit 0.3 to either side and 0.45 forward, about 0.54 from the capsule's axis.
        // That is outside its 0.4 radius, so a wider capsule needs the mounts moved out as well.
        for (float x : {-0.3f, 0.3f}) {
            GameObject* mount = GameObject::Create(x < 0 ? "SensorL" : "SensorR", sensors->GetTransform());
            mount->GetTransform()->SetLocalPosition({x, 0.8f, 0.45f});
            s->sensors.push_back({engine::Ref<engine::Transform>(mount->GetTransform()), 0, {}});
        }
    }
    if (!ai) {
        GameObject* arrow = Child(root, "Arrow");
        arrow->GetTransform()->SetLocalPosition({0, 0, 2});
        arrow->AddComponent<ArrowView>();
    }
    auto* view = root.AddComponent<View>();
    GameObject* sensor = Child(root, "ContactSensor");
    auto* sphere = sensor->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    // Reaches 0.2 past the capsule's sides, so a touch is reported slightly before the bodies
    // meet. It covers heights 0.2 to 1.4 only, not the full capsule. Being on a child keeps it
    // apart from the solid body collider on the root.
    sphere->radius = 0.6f;
    sphere->center = {0, 0.8f, 0};
    sensor->AddComponent<RaceContactSensor>()->view = engine::Ref<CharacterView>(view);
    return view;
}
}  // namespace

void RaceAssets::RegisterTemplates() {
    // A layer that already has a name keeps it. The names matter beyond display: `EndPoint`
    // recognises racers by comparing layer names with these two strings.
    if (engine::LayerMask::LayerToName(kPlayerLayer).empty()) engine::LayerMask::SetLayerName(kPlayerLayer, "Player");
    if (engine::LayerMask::LayerToName(kAiLayer).empty()) engine::LayerMask::SetLayerName(kAiLayer, "Turbo_AI");
    engine::Template::Register(RaceConstants::playerTemplate, [](GameObject& root) { MakeRacer<CharacterView>(root, false); });
    // The id only forms the template's name, prefix plus 1006 for instance; all three build the
    // same AI racer.
    for (int id : {1006, 1007, 1008})
        engine::Template::Register(std::string(RaceConstants::aiTemplatePrefix) + std::to_string(id),
                                   [](GameObject& root) { MakeRacer<AICharacterView>(root, true); });
    // The cow has a solid box standing on its origin, while the startle range is a separate
    // trigger on a child, so coming within 3 units is noticed without blocking anyone.
    engine::Template::Register(RaceConstants::cowTemplate, [](GameObject& root) {
        root.SetTag("AnimalRoadBlock");
        root.AddComponent<engine::Rigidbody>()->useGravity = false;
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->size = {1.0f, 1.4f, 2.0f};
        box->center = {0, 0.7f, 0};
        auto* radar = root.AddComponent<Radar>();
        radar->tags = {"StaticRoadblock", "AnimalRoadBlock"};
        auto* cow = root.AddComponent<AnimalRoadBlock>();
        cow->radar = engine::Ref<Radar>(radar);
        GameObject* startle = Child(root, "Startle");
        auto* range = startle->AddComponent<engine::SphereCollider>();
        range->isTrigger = true;
        range->radius = 3;
        startle->AddComponent<StartleTrigger>()->animal = engine::Ref<AnimalRoadBlock>(cow);
        GameObject::Create("Operate_Slow_Down", Child(root, "EffectRoot")->GetTransform())->AddComponent<engine::ParticleSystem>();
    });
    // Two trigger ranges, 1.5 on the hen itself and 4 on a child, let a near touch and a wider
    // approach be told apart by the object that receives them.
    engine::Template::Register(RaceConstants::henTemplate, [](GameObject& root) {
        auto* range = root.AddComponent<engine::SphereCollider>();
        range->isTrigger = true;
        range->radius = 1.5f;
        auto* nav = root.AddComponent<engine::NavAgent>();
        nav->radius = 0.3f;
        nav->height = 0.6f;
        root.AddComponent<CharacterPathfind>();
        auto* anim = root.AddComponent<AnimalAnim>();
        // The animator lives on the new "Model" child, so it is passed on explicitly instead of
        // being a sibling component.
        anim->animator = Animated(root, {"Move", "Idle01", "Run"});
        root.AddComponent<CropMovableAgent>();
        GameObject* outer = Child(root, "StartleRange");
        auto* wide = outer->AddComponent<engine::SphereCollider>();
        wide->isTrigger = true;
        wide->radius = 4;
        outer->AddComponent<StartleRangeDetection>();
        root.AddComponent<HenView>();
    });
    engine::Template::Register(RaceConstants::goldTemplate, [](GameObject& root) {
        root.SetTag("Gold");
        auto* s = root.AddComponent<engine::SphereCollider>();
        // A trigger, so a racer passes through the coin instead of being stopped by it.
        s->isTrigger = true;
        s->radius = 0.5f;
        s->center = {0, 0.6f, 0};
    });
    engine::Template::Register(BucketRoadBlock::kBurstTemplate, [](GameObject& root) {
        for (const char* part : {"Splash", "Shards"}) Child(root, part)->AddComponent<engine::ParticleSystem>();
    });
    // As with the hen, two ranges on two objects: 2.5 on the bird and 6 on the child, whose check
    // is given the bird it belongs to.
    engine::Template::Register("Turbo_Bird_1", [](GameObject& root) {
        auto* range = root.AddComponent<engine::SphereCollider>();
        range->isTrigger = true;
        range->radius = 2.5f;
        Animated(root, {"Idle_A", "Idle_B", "Eat", "Clicked", "Spin", "Jump", "Fly"});
        auto* bird = root.AddComponent<TurboBirdView>();
        bird->audioFly = {"SFX_Bird_Fly"};
        bird->audioChirps = {"SFX_Bird_Chirp_1", "SFX_Bird_Chirp_2"};
        GameObject* chirp = Child(root, "ChirpCheck");
        auto* hearing = chirp->AddComponent<engine::SphereCollider>();
        hearing->isTrigger = true;
        hearing->radius = 6;
        chirp->AddComponent<BirdChhirpCheck>()->bird = engine::Ref<TurboBirdView>(bird);
    });
}
