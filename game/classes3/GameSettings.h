#pragma once
// The client's build settings and the platform's identification (least form: the settings
// record and the members the start-up reads).
#include <memory>
#include <string>

#include "foundation/launcher/GameSettingsConfig.h"

class GameSettings {
public:
    // Loaded once from the built-in resources; throws InvalidOperationException when missing.
    static const GameSettingsConfig& Config();
    static std::string AppId();
    static std::string UrlWs() { return Config().UrlWs; }
    static std::string PlatformName();
    static void ResetCache();

private:
    static inline std::shared_ptr<GameSettingsConfig> config_;
};
