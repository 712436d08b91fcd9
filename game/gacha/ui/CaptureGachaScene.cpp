/*
 * Builds the capture machine's scene in code and offers it, with five capsule variants, as named
 * templates. RegisterTemplates only stores builders; BuildScene does the work for a root object,
 * creating the children and wiring them into the machine, the content and the event relay. While
 * the scene runs, the relay advances the animator each frame, and the clip's events travel through
 * the animator's sink to the helper, which the machine also holds. The capsules are registered
 * ahead of the scene, whose builder fetches them by the same prefix and number.
 */
#include "game/gacha/ui/CaptureGachaScene.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/kit/AnimationKit.h"
#include "game/gacha/CaptureGachaMachine.h"
#include "game/kit/ViewCameraManager.h"

using engine::GameObject;
using engine::RigidBody;
using engine::Vector3;

namespace {

// The position is local to the parent, so moving a parent carries the child along.
GameObject* Child(const char* name, GameObject& parent, Vector3 at = {0, 0, 0}) {
    auto* go = GameObject::Create(name, parent.GetTransform());
    go->GetTransform()->SetLocalPosition(at);
    return go;
}

// Sets only what the shapes share; the caller fills in the size, radius or height that its shape
// needs.
RigidBody* Body(GameObject& go, RigidBody::Shape shape, bool kinematic) {
    auto* body = go.AddComponent<RigidBody>();
    body->shape = shape;
    body->isKinematic = kinematic;
    return body;
}

// Indexed directly by rarity with no bounds check. The loops over rarity in BuildScene and
// RegisterTemplates both run from 0 to 4, so the table and both loops have to change together.
const engine::Color kRarityColours[] = {
    {0.8f, 0.8f, 0.8f, 1}, {0.4f, 0.8f, 0.4f, 1}, {0.3f, 0.5f, 1.0f, 1}, {0.7f, 0.3f, 0.9f, 1}, {1.0f, 0.75f, 0.2f, 1}};

std::shared_ptr<const engine::AnimatorController> MachineController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->parameters = {{"Lever", engine::AnimatorControllerParameterType::Trigger},
                     {"Idle", engine::AnimatorControllerParameterType::Trigger}};
    c->layers = {"Base Layer"};
    engine::AnimationClip lever;
    lever.name = "Lever";
    lever.length = CaptureGachaScene::kLeverClipSeconds;
    lever.events = {{0.1f, "Coin"}, {0.4f, "Lever"}, {0.9f, "Charging"}};
    // The key must equal the trigger's name: AnimatorEventRelay::Update passes this key to
    // ResetTrigger once the clip has played.
    c->actionClips.emplace_back("Lever", lever);
    return c;
}

void BuildScene(GameObject& root) {
    auto* content = root.AddComponent<CaptureGacha3DContent>();

    auto* cameraGo = Child("MachineCamera", root, {0, 1.5f, -6});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 52;
    auto* entity = cameraGo->AddComponent<CameraEntity>();
    content->mainCamera = entity;

    auto* machineGo = Child("GachaMachine", root);
    auto* machine = machineGo->AddComponent<CaptureGachaMachine>();
    content->gachaMachine = machine;
    machine->machineCamera = camera;
    auto* animator = machineGo->AddComponent<engine::Animator>();
    animator->SetController(MachineController());
    machine->machineAnimator = animator;
    auto* helper = machineGo->AddComponent<AnimEventHelper>();
    machine->animEventHelper = helper;
    auto* relay = machineGo->AddComponent<AnimatorEventRelay>();
    relay->animator = animator;
    relay->helper = helper;

    // The faces, particles, walls and chute hang from this body, so they follow its transform. The
    // camera, light, background and the two points hang from the root and stay where they are when
    // the body moves.
    auto* body = Child("Machine", root);
    machine->machine = body->GetTransform();
    machine->machineEnterPoint = Child("MachineEnterPoint", root, {0, -4, 0})->GetTransform();
    machine->machineFinalPoint = Child("MachineFinalPoint", root)->GetTransform();
    machine->machineEmoji[0] = Child("EmojiIdle", *body, {0, 2, -0.6f});
    machine->machineEmoji[1] = Child("EmojiExcited", *body, {0, 2, -0.6f});
    machine->sceneLight = Child("SceneLight", root, {0, 5, -2})->AddComponent<engine::Light>();
    // The light and the background start from the machine's own settings, which keeps those values
    // in one place.
    machine->sceneLight->intensity = machine->sceneLightIntensity;
    auto* bg = Child("Background", root, {0, 0, 4})->AddComponent<engine::Renderer>();
    bg->material->color = machine->bgMaterialLightColor;
    machine->bgMeshRenderer = bg;
    machine->enterParticle = Child("EnterParticle", *body)->AddComponent<engine::ParticleSystem>();
    machine->completeParticle = Child("CompleteParticle", *body)->AddComponent<engine::ParticleSystem>();

    // The glass box: a floor and four walls around the prize balls.
    auto* walls = Child("Walls", *body, {0, 1, 0});
    struct Wall {
        const char* name;
        Vector3 at, size;
    } sides[] = {{"Floor", {0, -0.55f, 0}, {2.2f, 0.1f, 2.2f}},
                 {"Left", {-1.05f, 0.5f, 0}, {0.1f, 2, 2.2f}},
                 {"Right", {1.05f, 0.5f, 0}, {0.1f, 2, 2.2f}},
                 {"Back", {0, 0.5f, 1.05f}, {2.2f, 2, 0.1f}},
                 {"Front", {0, 0.5f, -1.05f}, {2.2f, 2, 0.1f}}};
    // Taking size as full edge lengths, the inner faces lie at -1 and 1 on x and z, and the
    // floor's top at -0.5: for the left wall, -1.05 plus half of 0.1 gives -1. The walls are
    // kinematic so that the balls cannot push them away.
    for (const auto& w : sides) {
        auto* go = Child(w.name, *walls, w.at);
        Body(*go, RigidBody::Shape::Box, true)->size = w.size;
    }
    auto* wallControl = walls->AddComponent<CaptureGachaWallControl>();
    wallControl->wallRoot = walls->GetTransform();
    machine->wallControl = wallControl;
    for (int i = 0; i < 12; ++i) {
        // Four columns on x and three layers on y, with z cycling by three so that stacked balls
        // are staggered. Ball 5 lands at (-0.2, 0.1, 0.3). Neighbours in a layer are at least 0.4
        // apart against a diameter of 0.3, so none start out overlapping.
        auto* ball = Child("PrizeBall", *walls, {-0.6f + 0.4f * float(i % 4), -0.2f + 0.3f * float(i / 4), 0.3f * float(i % 3) - 0.3f});
        Body(*ball, RigidBody::Shape::Sphere, false)->radius = 0.15f;
    }

    // Capsules leave through the chute towards the camera.
    auto* chute = Child("GachaContent", *body, {0.6f, 0.3f, -1.3f});
    chute->GetTransform()->SetLocalRotation(engine::Quaternion::Euler({0, 180, 0}));
    machine->gachaContent = chute->GetTransform();
    // Emptied first so that each template's index equals its rarity.
    machine->gachaTemplates.clear();
    for (int rarity = 0; rarity <= 4; ++rarity)
        machine->gachaTemplates.push_back(engine::Template::Get(CaptureGachaScene::kCapsulePrefix + std::to_string(rarity)));
}

}  // namespace

void CaptureGachaScene::RegisterTemplates() {
    for (int rarity = 0; rarity <= 4; ++rarity) {
        // The rarity is captured by value because the builder outlives the loop; a reference would
        // dangle.
        engine::Template::Register(kCapsulePrefix + std::to_string(rarity), [rarity](GameObject& root) {
            auto* body = Body(root, RigidBody::Shape::Capsule, false);
            body->radius = 0.12f;
            body->height = 0.3f;
            body->mass = 0.2f;
            root.AddComponent<engine::Renderer>()->material->color = kRarityColours[rarity];
        });
    }
    engine::Template::Register(kTemplate, BuildScene);
}

void AnimatorEventRelay::Awake() {
    // The sink is set only here, so the animator must be assigned before Awake runs.
    if (animator) animator->eventSink = engine::Delegate<void(const std::string&)>(this, &AnimatorEventRelay::OnEvent);
}

void AnimatorEventRelay::OnEvent(const std::string& name) {
    if (helper) helper->InvokeEvent(name);
}

void AnimatorEventRelay::Update() {
    if (!animator) return;
    const engine::AnimationClip* clip = animator->CurrentClip();
    if (!clip) return;
    const float before = animator->clipTime();
    animator->Advance(engine::Time::DeltaTime());
    // Time that did not move forward on the same clip means the play ended: from 1.19, a step of
    // 0.03 on the 1.2 clip wraps to about 0.02. A changed clip is excluded because its time cannot
    // be compared, and a zero delta because a paused frame would look the same.
    if (animator->CurrentClip() == clip && animator->clipTime() < before + 1e-6f && engine::Time::DeltaTime() > 0) {
        // Wrapped: one play is over.
        for (const auto& [name, c] : animator->controller()->actionClips)
            if (&c == clip) animator->ResetTrigger(name);
    }
}
