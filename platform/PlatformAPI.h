#pragma once
// The bridge to the device platform: application id, the basic-info text and the store page.
// Least form: a desktop bridge with settable values (tests and the main job set them).
#include <memory>
#include <string>

class IPlatformAPI {
public:
    virtual ~IPlatformAPI() = default;
    // The application id, decimal text.
    virtual std::string GetAppId() = 0;
    // Standard Base64 of a UTF-8 JSON object describing the client.
    virtual std::string GetHttpHeader() = 0;
    virtual void OpenInMarket(const std::string& storeId) = 0;
};

// The desktop bridge: values held in memory; the store pages opened are recorded.
class DesktopPlatformAPI final : public IPlatformAPI {
public:
    std::string appId = "71";
    std::string httpHeader;  // empty: Base64 of {"platform":"desktop"}
    std::string lastMarketOpened;

    std::string GetAppId() override { return appId; }
    std::string GetHttpHeader() override;
    void OpenInMarket(const std::string& storeId) override { lastMarketOpened = storeId; }
};

class PlatformAPI {
public:
    static IPlatformAPI& API();
    static void SetAPI(std::shared_ptr<IPlatformAPI> api);
};
