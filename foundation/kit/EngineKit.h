#pragma once
// Static helpers over engine objects: activation, components, alpha, canvas groups, labels,
// integer lists in the stored settings, the pointer over the interface, image sizing.
// References count as alive when set and not destroyed; helpers do nothing (or answer false) for
// references that are not, except those marked "expects a live object".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

class EngineKit {
public:
    // Expects a live object.
    template <class T>
    static T* GetOrAddComponent(engine::GameObject* go) {
        if (T* t = go->GetComponent<T>(); t && t->IsAlive()) return t;
        return go->AddComponent<T>();
    }
    // Expects a live transform.
    static void Normalize(engine::Transform* transform);

    static void SetAlpha(engine::ui::Graphic* graphic, float alpha);
    // Anything with a colour member (sprite renderers, text meshes).
    template <class R>
        requires requires(R* r) { r->color.a; }
    static void SetAlpha(R* renderer, float alpha) {
        if (!IsAlive(renderer)) return;
        renderer->color.a = alpha;
    }

    static bool SetActiveVirtual(engine::GameObject* go, bool isActive);
    // Expects a live group.
    static void SetCanvasGroupActive(engine::ui::CanvasGroup* group, bool active, bool blocksRaycasts = true);
    static bool IsCanvasGroupActive(const engine::ui::CanvasGroup* group);

    static bool SafeValue(engine::ui::RichText* label, std::string_view text);
    static bool SafeValue(engine::ui::Text* label, std::string_view text);

    static void SetPrefsIntList(std::string_view key, const std::vector<int32_t>* list);
    // FormatException when a stored piece is not a decimal integer.
    static std::vector<int32_t> GetPrefsIntList(std::string_view key);

    template <class T>
    static bool IsNull(const T* object) {
        return !IsAlive(object);
    }
    template <class T>
    static bool IsNull(const engine::Ref<T>& ref) {
        return ref == nullptr;
    }

    static bool IsPointerOverInterface();
    // Expects a live image.
    static void SetNativeSize(engine::ui::Image* image, engine::Vector2 maxWidthHeight);

private:
    template <class T>
    static bool IsAlive(const T* object) {
        if (!object) return false;
        if constexpr (std::is_base_of_v<engine::Object, T>)
            return object->IsAlive();
        else
            return true;
    }
};
