#pragma once
// Saves the local store when the application is paused, loses focus or quits.
#include "engine/core/GameObject.h"

class LocalStorageMono : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "StorageMono";

    // Makes the "StorageMono" object that survives scene changes; later calls return the same one.
    static LocalStorageMono* Setup();
    static LocalStorageMono* Instance();

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};
