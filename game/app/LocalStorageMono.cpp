/*
 * Forwards the application's pause, focus loss and quit to LocalUserDataStore::Save through one
 * object that outlives scene changes. Setup creates it once and keeps the pointer, which OnDestroy
 * clears so that a later Setup can create a new one.
 */
#include "game/app/LocalStorageMono.h"

#include "game/app/LocalStorage.h"

namespace {
LocalStorageMono* instance = nullptr;
}  // namespace

LocalStorageMono* LocalStorageMono::Setup() {
    if (instance) return instance;
    auto* go = engine::GameObject::Create(kObjectName);
    engine::DontDestroyOnLoad(go);
    instance = go->AddComponent<LocalStorageMono>();
    return instance;
}

LocalStorageMono* LocalStorageMono::Instance() { return instance; }

void LocalStorageMono::OnApplicationPause(bool paused) {
    if (paused) LocalUserDataStore::Save();
}

void LocalStorageMono::OnApplicationFocus(bool focused) {
    if (!focused) LocalUserDataStore::Save();
}

void LocalStorageMono::OnApplicationQuit() { LocalUserDataStore::Save(); }

void LocalStorageMono::OnDestroy() {
    // Destroying another component of this type must not clear the pointer to the registered one.
    if (instance == this) instance = nullptr;
}
