#pragma once
// Configuration sync with the game server (least form: the model download of the configuration
// manager).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ConfigSync {
public:
    // GET `url` with the headers "basic-info" (the platform's header, unchanged) and "appid";
    // calls onSuccess on the main thread with a non-empty body, nothing otherwise.
    static void ReqConfigByHttp(const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess);
};
