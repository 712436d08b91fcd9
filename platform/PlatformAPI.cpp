/*
 * Keeps one bridge for the whole process in a function-local static, made as a desktop bridge on
 * first use.
 */
#include "platform/PlatformAPI.h"

#include "engine/base/Base64.h"

namespace {
std::shared_ptr<IPlatformAPI>& Current() {
    static std::shared_ptr<IPlatformAPI> api = std::make_shared<DesktopPlatformAPI>();
    return api;
}
}  // namespace

std::string DesktopPlatformAPI::GetHttpHeader() {
    if (!httpHeader.empty()) return httpHeader;
    return engine::Base64::Encode(R"({"platform":"desktop"})");
}

IPlatformAPI& PlatformAPI::API() { return *Current(); }

void PlatformAPI::SetAPI(std::shared_ptr<IPlatformAPI> api) {
    // Null puts back a fresh desktop bridge, so API() has an object to dereference.
    Current() = api ? std::move(api) : std::make_shared<DesktopPlatformAPI>();
}
