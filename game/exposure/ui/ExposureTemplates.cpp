/*
 * Assembles the exposure entities and their bubbles from components in code and registers each
 * builder under its template name. An entity builder does not make the bubble: it gives the
 * trigger a path and a parent object, and the trigger instantiates the bubble in its Init.
 */
#include "game/exposure/ui/ExposureTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/exposure/ui/ExposureBubble.h"
#include "game/exposure/ExposureEntityBase.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ui/ExposureTriggers.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/SocialWidgets.h"
#include "ui/widgets/ButtonNode.h"

namespace ExposureTemplates {

namespace {

// Testing the name first also makes it harmless to call Register more than once.
void RegisterOnce(const std::string& name, void (*build)(engine::GameObject&)) {
    if (!engine::Template::IsRegistered(name)) engine::Template::Register(name, build);
}

engine::GameObject* Child(engine::GameObject& root, const char* name) {
    return engine::GameObject::Create(name, root.GetTransform());
}

void Bubble(engine::GameObject& root) {
    auto* bubble = root.AddComponent<ExposureBubbleGift>();
    bubble->canvasGroup = root.AddComponent<engine::ui::CanvasGroup>();
    // The button belongs on the object that holds the bubble, since ExposureGiftRoad asks that
    // object for its Button. The bubble is passed as its base type to match the class that
    // declares Tap.
    ui::MakeButton(root, static_cast<ExposureBubble*>(bubble), &ExposureBubble::Tap);
    bubble->senderHead = engine::Ref<PlayerHeadItem>(Child(root, "Head")->AddComponent<PlayerHeadItem>());
    engine::GameObject* name = Child(root, "Name");
    auto* nameText = name->AddComponent<UserNameText>();
    nameText->nameText = engine::Ref<engine::ui::Text>(name->AddComponent<engine::ui::Text>());
    bubble->senderName = engine::Ref<UserNameText>(nameText);
}

void ToyBubble(engine::GameObject& root) {
    auto* bubble = root.AddComponent<ExposureBubbleToy>();
    bubble->canvasGroup = root.AddComponent<engine::ui::CanvasGroup>();
    ui::MakeButton(root, static_cast<ExposureBubble*>(bubble), &ExposureBubble::Tap);
    bubble->costView = Child(root, "Cost")->AddComponent<PurchaseCostView>();
}

void Prop(engine::GameObject& root) {
    root.AddComponent<ExposureEntityBase>()->floatingAnim = false;
    // Here the mesh root goes to the trigger, which hangs the prop's model under it; the gift
    // gives its mesh to the entity instead. A prop has no bubble, as it reacts to the approach
    // alone.
    Child(root, "Trigger")->AddComponent<ExposureTriggerProp>()->meshRoot = Child(root, "Mesh")->GetTransform();
}

void Toy(engine::GameObject& root) {
    root.AddComponent<ExposureEntityBase>()->floatingAnim = false;
    auto* trigger = Child(root, "Trigger")->AddComponent<ExposureTriggerToy>();
    trigger->uiRoot = Child(root, "Ui");
    trigger->uiPath = kToyBubblePath;
}

// A floating gift box: the entity, its mesh, the trigger with its bubble and opening effect.
void Gift(engine::GameObject& root) {
    auto* entity = root.AddComponent<ExposureEntityBase>();
    entity->meshRoot = Child(root, "Mesh")->GetTransform();
    auto* trigger = Child(root, "Trigger")->AddComponent<ExposureTriggerGift>();
    trigger->uiRoot = Child(root, "Ui");
    trigger->uiPath = kBubblePath;
    // This child marks the place from which the opening effect and the flying rewards start;
    // without it the trigger's own position is used.
    trigger->openEffectRoot = Child(root, "Open");
}

}  // namespace

void Register() {
    const std::string prefix = ExposureManager::kTemplateFormat;
    // The bubbles must be registered before a trigger's Init runs: a trigger that does not find
    // its path goes on without a bubble and logs nothing.
    RegisterOnce(kBubblePath, &Bubble);
    RegisterOnce(kToyBubblePath, &ToyBubble);
    RegisterOnce(prefix + "1", &Prop);
    RegisterOnce(prefix + "2", &Toy);
    RegisterOnce(prefix + "3", &Gift);
}

}  // namespace ExposureTemplates
