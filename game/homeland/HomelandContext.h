#pragma once
// The static access point of the current land's services: rule modules, dispatcher, product
// count sync, land detail and the map's scene objects. A land scene fills it at its start; the
// values stay until the next land scene replaces them. Main thread only.
#include <memory>
#include <type_traits>

#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Ref.h"

class HomelandLogic;
class ElementOperateDispatcher;
class ProductCountSync;
class LandDetail;
class EleEntity;
class TileEntity;
class IslandEntity;
class ElementGroupEntity;
namespace engine {
class GameObject;
}

// Markers of the running land scene's game object and interface canvas.
class IHomelandGame {
public:
    virtual ~IHomelandGame() = default;
};
class IHomelandCanvas {
public:
    virtual ~IHomelandCanvas() = default;
};

// The scene objects of the current map (owned by the scene; entries are cleared with it). Held
// through engine::Ref, so an entry whose object is gone reads as none.
class MapEntityStore {
public:
    virtual ~MapEntityStore() = default;
    engine::Ref<engine::GameObject> MapEntity;
    engine::Dictionary<int32_t, engine::Ref<EleEntity>>& Elements() { return elements_; }
    engine::Dictionary<int32_t, engine::Ref<ElementGroupEntity>>& ElementGroups() { return elementGroups_; }
    engine::Dictionary<int32_t, engine::Ref<TileEntity>>& Tiles() { return tiles_; }
    void Clear() {
        MapEntity.Reset();
        elements_.Clear();
        elementGroups_.Clear();
        tiles_.Clear();
    }

private:
    engine::Dictionary<int32_t, engine::Ref<EleEntity>> elements_;
    engine::Dictionary<int32_t, engine::Ref<ElementGroupEntity>> elementGroups_;
    engine::Dictionary<int32_t, engine::Ref<TileEntity>> tiles_;
};

// The scene objects made by one map creation, while it runs.
class LandEntityRegistry {
public:
    engine::Dictionary<int32_t, IslandEntity*>& Islands() { return islands_; }
    engine::Dictionary<int32_t, TileEntity*>& Tiles() { return tiles_; }
    engine::Dictionary<int32_t, EleEntity*>& Elements() { return elements_; }
    engine::Dictionary<int32_t, ElementGroupEntity*>& ElementGroups() { return elementGroups_; }

private:
    engine::Dictionary<int32_t, IslandEntity*> islands_;
    engine::Dictionary<int32_t, TileEntity*> tiles_;
    engine::Dictionary<int32_t, EleEntity*> elements_;
    engine::Dictionary<int32_t, ElementGroupEntity*> elementGroups_;
};

class HomelandContext {
public:
    static std::shared_ptr<::HomelandLogic> Logic;
    static std::shared_ptr<::ElementOperateDispatcher> Dispatcher;
    static std::shared_ptr<::ProductCountSync> ProductSync;
    static std::shared_ptr<::LandDetail> LandDetail;   // never empty before a land: a new one
    static std::shared_ptr<::MapEntityStore> MapData;  // never empty before a land: a new one
    // The running scene's objects; the scene that sets them replaces them when it ends.
    static ::IHomelandGame* Game;
    static ::IHomelandCanvas* Canvas;

    // The stored object as T: empty when nothing is stored; InvalidCastException when it is not a T.
    template <class T>
    static std::shared_ptr<T> LandDetailAs() { return As<T>(LandDetail); }
    template <class T>
    static std::shared_ptr<T> MapDataAs() { return As<T>(MapData); }
    template <class T>
    static T* GameAs() { return AsRaw<T>(Game); }
    template <class T>
    static T* CanvasAs() { return AsRaw<T>(Canvas); }

    // Back to the state before any land (tests; a new run in the same process).
    static void Reset();
    // At a land scene's exit: empties the map's tables, then back to the state before any land.
    static void Clear();

private:
    template <class T, class U>
    static std::shared_ptr<T> As(const std::shared_ptr<U>& p) {
        if (!p) return nullptr;
        auto cast = std::dynamic_pointer_cast<T>(p);
        if (!cast) throw engine::InvalidCastException();
        return cast;
    }
    template <class T, class U>
    static T* AsRaw(U* p) {
        if (!p) return nullptr;
        T* cast = dynamic_cast<T*>(p);
        if (!cast) throw engine::InvalidCastException();
        return cast;
    }
};
