#pragma once
// Internal to engine/core: the world the frame loop drives (objects, scenes, per-phase lists of
// behaviours, pending Starts and destruction). Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace engine {

struct Runtime {
    enum Phase { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kPhaseCount = 3 };

    static Runtime& Get();

    // While any scope is open, destroyed objects stay allocated (Refs already read empty), so no
    // callback can free memory a caller further up the stack still uses.
    struct Scope {
        Scope() { ++Get().depth; }
        ~Scope() {
            Runtime& r = Get();
            if (--r.depth == 0) r.FreeDead();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // Objects.
    GameObject* NewObject(std::string name, GameObject* parent, bool staged);
    void AttachRoot(GameObject* go, Scene* scene);
    // Appends a child; a parent's first child makes room for a few, as most parents get several.
    static void AddChild(GameObject* parent, GameObject* child) {
        if (parent->children_.capacity() == 0) parent->children_.reserve(4);
        parent->children_.push_back(child);
    }
    void Detach(GameObject* go);
    static bool ComputeActive(const GameObject* go);
    void RefreshHierarchy(GameObject* go);
    void Sync(Behaviour* b);
    void Unregister(Behaviour* b);
    void DestroyTree(GameObject* go);
    void DestroyComponent(Component* c);
    void QueueDestroy(Object* o);
    void ProcessPendingDestroy();
    void FreeDead();
    Scene* CreationScene();
    void MarkDead(Object* o) { o->MarkDestroyed(); }
    static void AttachComponent(GameObject* go, std::unique_ptr<Component> c) { go->Attach(std::move(c)); }

    // Behaviour lists.
    void AddToPhases(Behaviour* b);
    void RemoveFromPhase(Behaviour* b, int phase);
    void DropUnusedPhase(Behaviour* b, int phase);
    void RunStarts();
    template <void (Behaviour::*Call)()>
    void RunPhase(int phase);
    void Compact(int phase);

    // Scenes.
    void UnloadObjects(Scene* scene);
    template <class F>
    void ForEachLiveBehaviour(F&& f);

    // Every object ever made and not yet destroyed, DontDestroyOnLoad scene included. Ends with
    // a fresh "Untitled" scene.
    void Reset();

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    std::vector<std::unique_ptr<GameObject>> freeingObjects;  // FreeDead's working lists
    std::vector<std::unique_ptr<Component>> freeingComponents;
    int depth = 0;

    std::vector<std::unique_ptr<Scene>> scenes;          // loaded, in load order
    std::vector<std::unique_ptr<Scene>> unloadedScenes;  // kept so stale Scene& stay valid
    std::unique_ptr<Scene> dontDestroyOnLoad;
    Scene* active = nullptr;
    Scene* building = nullptr;

    std::vector<Behaviour*> phases[kPhaseCount];
    int holes[kPhaseCount] = {0, 0, 0};
    std::vector<Behaviour*> pendingStart;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<GameObject*> scratch;

    bool shuttingDown = false;

private:
    Runtime();
    ~Runtime();
};

}  // namespace engine
