#include "game/guide/ui/GuideTargets.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Canvas.h"
#include "game/guide/GuideManager.h"

namespace {
// In registration order; a target's type and step are read at look-up (a scene sets them after
// the target was made).
std::vector<GuideClickTarget*>& Targets() {
    static std::vector<GuideClickTarget*> targets;
    return targets;
}
}  // namespace

GuideClickTarget* GuideClickRegistry::Find(GuideType type, int32_t step) {
    for (GuideClickTarget* t : Targets())
        if (t->GetGuideType() == type && t->StepId() == step) return t;
    return nullptr;
}

void GuideClickRegistry::Register(GuideClickTarget* target) {
    if (target && std::find(Targets().begin(), Targets().end(), target) == Targets().end()) Targets().push_back(target);
}

void GuideClickRegistry::Unregister(GuideClickTarget* target) { std::erase(Targets(), target); }

size_t GuideClickRegistry::Count() { return Targets().size(); }

void GuideCanvasLift::Awake() {
    auto* go = GetGameObject();
    auto* existing = go->GetComponent<engine::ui::Canvas>();
    addedCanvas_ = existing == nullptr;
    canvas = engine::Ref<engine::ui::Canvas>(existing ? existing : go->AddComponent<engine::ui::Canvas>());
    raycaster = engine::Ref<engine::ui::GraphicRaycaster>(go->AddComponent<engine::ui::GraphicRaycaster>());
}

void GuideCanvasLift::Apply() {
    auto* c = canvas.Get();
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
