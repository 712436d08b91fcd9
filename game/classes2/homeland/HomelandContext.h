#pragma once
// The static holder of the running land scene's shared services (least form). Entries are held
// through engine::Ref or shared ownership so a left scene's entries read as none.
#include <memory>

#include "engine/core/Ref.h"
#include "game/classes2/homeland/HomelandLogic.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/classes2/homeland/MapEntityStore.h"

class ElementOperateDispatcher;
class ProductCountSync;
class ISceneGame;
class ISceneCanvas;

class HomelandContext {
public:
    static inline std::shared_ptr<HomelandLogic> World;
    static inline std::shared_ptr<ElementOperateDispatcher> Controller;
    static inline std::shared_ptr<ProductCountSync> ProductListener;
    static inline std::shared_ptr<LandDetail> Land;
    static inline std::shared_ptr<MapEntityStore> Entities;
    static inline ISceneGame* Game = nullptr;      // cleared by the scene that set it
    static inline ISceneCanvas* Canvas = nullptr;

    template <class T>
    static T* GetGame() {
        return dynamic_cast<T*>(Game);
    }
    template <class T>
    static T* GetCanvas() {
        return dynamic_cast<T*>(Canvas);
    }
    static void Clear() {
        World.reset();
        Controller.reset();
        ProductListener.reset();
        Land.reset();
        Entities.reset();
        Game = nullptr;
        Canvas = nullptr;
    }
};

// Marker of the running scene's game manager.
class ISceneGame {
public:
    virtual ~ISceneGame() = default;
};
// Marker of the running scene's interface canvas.
class ISceneCanvas {
public:
    virtual ~ISceneCanvas() = default;
};
