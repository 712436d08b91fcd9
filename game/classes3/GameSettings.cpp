/*
 * Loads the settings record on first use and caches it, and passes identification queries on to
 * the platform.
 */
#include "game/classes3/GameSettings.h"

#include "engine/assets/SettingsOverrides.h"
#include "engine/base/Exceptions.h"
#include "engine/platform/Application.h"
#include "platform/PlatformAPI.h"

const GameSettingsConfig& GameSettings::Config() {
    if (!config_) config_ = engine::LoadSettingsRecord<GameSettingsConfig>(GameSettingsConfig::kResourceName);
    if (!config_) throw engine::InvalidOperationException("the settings asset \"GameSettings_release\" is missing");
    return *config_;
}

std::string GameSettings::AppId() { return Com::Vantor::Platform::PlatformAPI::API().GetAppId(); }

std::string GameSettings::PlatformName() { return engine::Application::PlatformName(); }

// The next Config() call loads again; references from earlier calls must not be kept across this.
void GameSettings::ResetCache() { config_.reset(); }
