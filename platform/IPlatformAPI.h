/*
 * Pure interface of the bridge, without state of its own, so callers depend on the operations and
 * not on a device. The text getters return plain std::string: an implementation has no null to
 * give, and a missing value can show only in the text itself.
 */
#pragma once
// The platform bridge: the operations of the phone's side that the client calls.
#include <string>

namespace Com::Vantor::Platform {

class IPlatformAPI {
public:
    virtual ~IPlatformAPI() = default;
    virtual void Initialize() = 0;
    virtual std::string GetHttpHeader() = 0;
    virtual std::string GetDeviceId() = 0;
    virtual std::string GetAppId() = 0;
    virtual void CopyToClipboard(const std::string& input) = 0;
    virtual void ReportEventByFireBase(const std::string& eventName, const std::string& paramsJson) = 0;
    virtual void SetUserMetadata(const std::string& key, const std::string& value) = 0;
    virtual void HidePlatformSplash() = 0;
    virtual void GetNotifyPermissionState() = 0;
    virtual void UploadOfflineNotifyToken() = 0;
    virtual std::string GetOfflineNotifyToken() = 0;
    virtual std::string GetNotifyData() = 0;
    virtual void ClearNotifyData() = 0;
};

}  // namespace Com::Vantor::Platform
