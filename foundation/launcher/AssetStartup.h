#pragma once
// The client's start-up component of the asset loader: passes its settings to the loader,
// attaches the loader's manager to its object and waits for the version initialisation with the
// loader's time slicing off (restored afterwards, also when the initialisation fails).
#include <functional>

#include "engine/assets/AssetLoader.h"
#include "engine/base/Event.h"
#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "foundation/kit/Singleton.h"

// Kept for an update-fetching step; nothing calls it during start.
class FetchUpdates : public engine::Behaviour {
public:
    std::function<void()> callback;
};

class AssetStartup : public EngineSingleton<AssetStartup> {
public:
    bool loggable = false;
    bool autoUpdate = true;
    engine::VerifyMode verifyMode = engine::VerifyMode::Size;
    engine::Event<> completed;
    engine::Ref<FetchUpdates> fetchUpdates;

    engine::Task<void> StartInit();
};
