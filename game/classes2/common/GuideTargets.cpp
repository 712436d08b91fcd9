/*
 * Keeps the guide click targets that can be found by type and step, and lifts a guided object
 * above others through its canvas sorting. The registry holds plain pointers and owns nothing, so
 * a target has to be unregistered before it is destroyed. For the lift, Awake obtains the canvas,
 * Apply writes the sorting values and RemoveAdded undoes the lift.
 */
#include "game/classes2/common/GuideTargets.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/classes3/rules/GuideManager.h"

namespace {
std::map<GuideType, std::vector<GuideClickTarget*>>& Targets() {
    static std::map<GuideType, std::vector<GuideClickTarget*>> targets;
    return targets;
}
}  // namespace

GuideClickTarget* GuideTargetRegistry::Find(GuideType type, int32_t step) {
    auto it = Targets().find(type);
    if (it == Targets().end()) return nullptr;
    for (GuideClickTarget* t : it->second)
        if (t->StepId() == step) return t;
    return nullptr;
}

void GuideTargetRegistry::Register(GuideClickTarget* target) {
    if (!target) return;
    auto& set = Targets()[target->GetGuideType()];
    if (std::find(set.begin(), set.end(), target) == set.end()) set.push_back(target);
}

void GuideTargetRegistry::Unregister(GuideClickTarget* target) {
    // Searches all types instead of asking the target for its own, so removal does not depend on
    // what GetGuideType returns by now.
    for (auto& [type, set] : Targets()) std::erase(set, target);
}

size_t GuideTargetRegistry::Count() {
    size_t n = 0;
    for (const auto& [type, set] : Targets()) n += set.size();
    return n;
}

void GuideCanvasLift::Awake() {
    auto* go = GetGameObject();
    auto* existing = go->GetComponent<engine::ui::Canvas>();
    // Remembers who owns the canvas: RemoveAdded destroys one added here, but only switches off
    // overrideSorting on one that was there before.
    addedCanvas_ = existing == nullptr;
    canvas = engine::Ref<engine::ui::Canvas>(existing ? existing : go->AddComponent<engine::ui::Canvas>());
    raycaster = engine::Ref<engine::ui::GraphicRaycaster>(go->AddComponent<engine::ui::GraphicRaycaster>());
}

void GuideCanvasLift::Apply() {
    auto* c = canvas.Get();
    // An inactive or disabled canvas is left untouched, so Apply has to be called again once it is
    // active.
    if (!c || !c->IsActiveAndEnabled()) return;
    c->overrideSorting = overrideSorting;
    c->sortingOrder = sortingOrder;
    c->sortingLayerName = sortingLayerName;
}

void GuideCanvasLift::RemoveAdded() {
    if (auto* r = raycaster.Get()) engine::DestroyImmediate(r);
    if (auto* c = canvas.Get()) {
        if (addedCanvas_) {
            engine::DestroyImmediate(c);
        } else {
            c->overrideSorting = false;
        }
    }
    raycaster.Reset();
    canvas.Reset();
}
