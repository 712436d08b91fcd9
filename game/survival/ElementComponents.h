#pragma once
// The components of an element's scene entity, looked up by element id in the current map.
#include <cstdint>

#include "engine/core/GameObject.h"

class ElementComponents {
public:
    // Whether the element's entity has a component of type T, with it; false and none when the
    // map has no such element.
    template <class T>
    static bool TryGet(int32_t elementId, T*& component) {
        engine::GameObject* object = ObjectOf(elementId);
        component = object ? object->GetComponent<T>() : nullptr;
        return component != nullptr;
    }
    // The element entity's object; none without the element.
    static engine::GameObject* ObjectOf(int32_t elementId);
};
