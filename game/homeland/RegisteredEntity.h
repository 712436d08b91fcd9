#pragma once
// A world entity: registered under its Id in one process-wide registry while initialised; one
// destroyed without a Release (a scene change, the world's end) leaves the registry with it.
#include <cstdint>

#include "engine/base/Dictionary.h"
#include "game/kit/LifecycleBehaviour.h"

class RegisteredEntity;

class EntityRegistry {
public:
    // The first entity registered under an id is kept until it unregisters.
    static bool Register(int32_t id, RegisteredEntity* e) { return Map().TryAdd(id, e); }
    static void Unregister(int32_t id, RegisteredEntity* e) {
        if (auto* found = Map().Find(id); found && *found == e) Map().Remove(id);
    }
    static RegisteredEntity* Find(int32_t id) {
        auto* found = Map().Find(id);
        return found ? *found : nullptr;
    }
    static engine::Dictionary<int32_t, RegisteredEntity*>& Map() {
        // Lives for the process: an entity may go after the static objects.
        static auto* map = new engine::Dictionary<int32_t, RegisteredEntity*>();
        return *map;
    }
};

class RegisteredEntity : public LifecycleBehaviour {
public:
    // One destroyed while initialised leaves the registry too.
    ~RegisteredEntity() override {
        if (Initialized()) EntityRegistry::Unregister(registeredId_, this);
    }
    virtual int32_t Id() const = 0;

protected:
    void OnRegister() override {
        LifecycleBehaviour::OnRegister();
        registeredId_ = Id();
        EntityRegistry::Register(registeredId_, this);
    }
    void OnUnregister() override {
        LifecycleBehaviour::OnUnregister();
        EntityRegistry::Unregister(registeredId_, this);
    }

private:
    int32_t registeredId_ = 0;
};
