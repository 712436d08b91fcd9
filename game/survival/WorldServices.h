#pragma once
// Typed reads of the current land's services: the world data, the entity registry, the running
// scene's game object and its canvas. Each gives the stored object as T: none when nothing is
// stored, engine::InvalidCastException when it is not a T.
#include <memory>

#include "game/homeland/HomelandContext.h"

class WorldServices {
public:
    template <class T>
    static std::shared_ptr<T> GetWorldData() { return HomelandContext::LandDetailAs<T>(); }
    template <class T>
    static std::shared_ptr<T> GetEntityRegistry() { return HomelandContext::MapDataAs<T>(); }
    template <class T>
    static T* GetCoreGame() { return HomelandContext::GameAs<T>(); }
    template <class T>
    static T* GetCoreGameCanvas() { return HomelandContext::CanvasAs<T>(); }
};
