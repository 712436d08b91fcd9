/*
 * Runs the asset start-up in a fixed order: settings, manager component, version initialisation,
 * then the completed event, which fires only on success.
 */
#include "foundation/launcher/AssetStartup.h"

#include <exception>

engine::Task<void> AssetStartup::StartInit() {
    engine::AssetLoader::SetVerifyMode(verifyMode);
    engine::AssetLoader::SetAutoUpdate(autoUpdate);
    engine::AssetLoader::SetLoggable(loggable);
    GetGameObject()->GetOrAddComponent<engine::AssetLoaderManager>();
    const bool slicing = engine::AssetUpdater::AutoTimeSlicing;
    engine::AssetUpdater::AutoTimeSlicing = false;
    // Holds the exception so that the slicing flag is put back before the caller sees the failure.
    std::exception_ptr failure;
    try {
        co_await engine::AssetLoader::InitializeVersions();
    } catch (...) {
        failure = std::current_exception();
    }
    engine::AssetUpdater::AutoTimeSlicing = slicing;
    if (failure) std::rethrow_exception(failure);
    completed.Invoke();
}
