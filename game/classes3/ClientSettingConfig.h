/*
 * Holds the network limits of the client settings, with in-code defaults, and registers them for
 * reflection.
 */
#pragma once
// The client settings configuration (least form: the network settings).
#include <cstdint>

#include "engine/base/Reflection.h"

struct NetworkConfig {
    int32_t launchCheckTimeout = 10000;
    int32_t reLoginTime = 600;
    int32_t messageSendQueueMaxSize = 50;
    int32_t messageSendTimeout = 3000;
    int32_t messageSendMaxRetry = 3;
};
// Fields are listed by name, so one added to the struct needs an entry here to be visible to
// reflection.
ENGINE_REFLECT(NetworkConfig, ENGINE_FIELD(launchCheckTimeout), ENGINE_FIELD(reLoginTime),
               ENGINE_FIELD(messageSendQueueMaxSize), ENGINE_FIELD(messageSendTimeout), ENGINE_FIELD(messageSendMaxRetry))

struct ClientSettingConfig {
    NetworkConfig networkCfg;
};
ENGINE_REFLECT(ClientSettingConfig, ENGINE_FIELD(networkCfg))
