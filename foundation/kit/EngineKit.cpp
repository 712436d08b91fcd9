/*
 * Applies small state changes to engine objects and keeps integer lists as comma-separated text in
 * the stored settings. The helpers hold no state of their own; the two list methods form a pair
 * and must agree on the separator.
 */
#include "foundation/kit/EngineKit.h"

#include <cmath>

#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "engine/io/Prefs.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventSystem.h"

void EngineKit::Normalize(engine::Transform* transform) {
    transform->SetLocalPosition(engine::Vector3(0, 0, 0));
    transform->SetLocalRotation(engine::Quaternion::identity);
    transform->SetLocalScale(engine::Vector3(1, 1, 1));
}

void EngineKit::SetAlpha(engine::ui::Graphic* graphic, float alpha) {
    if (!IsAlive(graphic)) return;
    graphic->color.a = alpha;
}

bool EngineKit::SetActiveVirtual(engine::GameObject* go, bool isActive) {
    // The result tells whether the state changed, so asking for the state the object already has
    // gives false.
    if (!IsAlive(go) || go->ActiveSelf() == isActive) return false;
    go->SetActive(isActive);
    return true;
}

void EngineKit::SetCanvasGroupActive(engine::ui::CanvasGroup* group, bool active, bool blocksRaycasts) {
    group->alpha = active ? 1.0f : 0.0f;
    // A hidden group must not block raycasts, or it would catch input while invisible; the flag
    // therefore counts only when active.
    group->blocksRaycasts = active && blocksRaycasts;
}

// The tolerance absorbs float error: 0.995 counts as active, while a group halfway through a fade
// does not.
bool EngineKit::IsCanvasGroupActive(const engine::ui::CanvasGroup* group) { return std::fabs(group->alpha - 1.0f) < 0.01f; }

bool EngineKit::SafeValue(engine::ui::RichText* label, std::string_view text) {
    if (!IsAlive(label)) return false;
    label->text = std::string(text);
    return true;
}

bool EngineKit::SafeValue(engine::ui::Text* label, std::string_view text) {
    if (!IsAlive(label)) return false;
    label->text = std::string(text);
    return true;
}

void EngineKit::SetPrefsIntList(std::string_view key, const std::vector<int32_t>* list) {
    auto& prefs = engine::Prefs::Shared();
    // An empty list is stored as no key at all, and reading a missing key gives an empty list
    // back.
    if (!list || list->empty()) {
        prefs.DeleteKey(key);
        return;
    }
    prefs.SetString(key, engine::text::Join(",", *list));
}

std::vector<int32_t> EngineKit::GetPrefsIntList(std::string_view key) {
    auto& prefs = engine::Prefs::Shared();
    std::vector<int32_t> out;
    if (!prefs.HasKey(key)) return out;
    const std::string stored = prefs.GetString(key);
    // Returns before splitting, since an empty piece is not an integer and could not be parsed.
    if (stored.empty()) return out;
    for (const auto& piece : engine::text::Split(stored, std::string_view(",")))
        out.push_back(engine::Parse<int32_t>(piece));
    return out;
}

bool EngineKit::IsPointerOverInterface() {
    auto* system = engine::ui::EventSystem::current();
    return system && system->IsPointerOverGameObject();
}

void EngineKit::SetNativeSize(engine::ui::Image* image, engine::Vector2 maxWidthHeight) {
    image->SetNativeSize();
    auto* rt = image->GetRectTransform();
    if (!rt) return;
    // Read after SetNativeSize, so the limits below apply to the native size and not to an earlier
    // one.
    const engine::Vector2 size = rt->sizeDelta;
    if (maxWidthHeight.x < 0 || maxWidthHeight.y < 0) return;
    if (size.x <= maxWidthHeight.x && size.y <= maxWidthHeight.y) return;
    // The smaller ratio makes both sides fit and keeps the proportions: 400 x 200 within 100 x 100
    // gives min(0.25, 0.5), so 100 x 50.
    const float factor = std::min(maxWidthHeight.x / size.x, maxWidthHeight.y / size.y);
    rt->sizeDelta = engine::Vector2(size.x * factor, size.y * factor);
}
