#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {
std::vector<Ref<EventSystem>>& Systems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

// Whether canvas groups from the object up let rays (or interaction) through.
bool GroupsAllow(const GameObject* go, bool CanvasGroup::*flag) {
    for (const GameObject* g = go; g;) {
        for (auto* group : g->GetComponents<CanvasGroup>()) {
            if (!(group->*flag)) return false;
            if (group->ignoreParentGroups) return true;
        }
        Transform* parent = g->GetTransform()->Parent();
        g = parent ? parent->GetGameObject() : nullptr;
    }
    return true;
}

// Position in a depth-first walk of the hierarchy, as a path of sibling indexes.
std::vector<int> HierarchyPath(const GameObject* go) {
    std::vector<int> path;
    for (Transform* t = go->GetTransform(); t; t = t->Parent()) path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

EventSystem* EventSystem::current() {
    auto& l = Systems();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if (EventSystem* e = it->Get()) return e;
    return nullptr;
}

void EventSystem::OnEnable() { Systems().push_back(Ref<EventSystem>(this)); }

void EventSystem::OnDisable() {
    auto& l = Systems();
    l.erase(std::remove_if(l.begin(), l.end(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
            l.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 point) {
    struct Hit {
        RaycastResult r;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : Graphic::Active()) {
        if (!g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        GameObject* go = g->GetGameObject();
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || !rt->ScreenRect().Contains(point)) continue;
        if (!GroupsAllow(go, &CanvasGroup::blocksRaycasts)) continue;
        Hit h;
        h.r.graphic = g;
        h.r.gameObject = go;
        if (auto* canvas = go->GetComponentInParent<Canvas>()) h.r.sortingOrder = canvas->sortingOrder;
        h.path = HierarchyPath(go);
        h.r.depth = static_cast<int32_t>(h.path.size());
        hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
        return a.path > b.path;  // later in the hierarchy is drawn on top
    });
    std::vector<RaycastResult> out;
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(h.r);
    return out;
}

bool EventSystem::ClickAt(Vector2 point) {
    auto hits = RaycastAll(point);
    if (hits.empty()) return false;
    auto* button = hits.front().gameObject->GetComponentInParent<Button>();
    return button && button->Click();
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    return GroupsAllow(GetGameObject(), &CanvasGroup::interactable);
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine::ui
