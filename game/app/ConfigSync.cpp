#include "game/app/ConfigSync.h"

#include <optional>
#include <vector>

#include "data/configurator/ConfigUpdateModes.h"
#include "data/configurator/ConfigVersions.h"
#include "engine/base/Exceptions.h"
#include "engine/io/Prefs.h"
#include "engine/tasks/Waits.h"
#include "network/http/HttpClient.h"
#include "platform/PlatformAPI.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace {

using namespace Vantor::Framework::Network::Http::Core;

// The download settings of the platform's current headers: kept while those stay the same
// (main thread; a kept record is never changed, a new one replaces it).
std::shared_ptr<HttpSettings> DownloadSettings() {
    static const std::string kInfo = "basic-info", kAppId = "appid";
    static std::shared_ptr<HttpSettings> kept;
    auto& api = Com::Vantor::Platform::PlatformAPI::API();
    std::string basicInfo = api.GetHttpHeader().value_or("");
    std::string appId = api.GetAppId();
    if (kept) {
        const std::string* keptInfo = kept->headers->Find(kInfo);
        const std::string* keptId = kept->headers->Find(kAppId);
        if (keptInfo && keptId && *keptInfo == basicInfo && *keptId == appId) return kept;
    }
    auto settings = std::make_shared<HttpSettings>();
    HeaderMap headers;
    headers.Set(kInfo, std::move(basicInfo));
    headers.Set(kAppId, std::move(appId));
    settings->headers = std::move(headers);
    kept = settings;
    return settings;
}

engine::Task<void> Download(std::string url, std::function<void(std::vector<uint8_t>)> onSuccess) {
    HttpClient client(DownloadSettings());
    // The address as it is: what MakeReq() gives for a base address of url.
    auto resp = co_await client.Get(Req::Gen(std::move(url)));
    if (resp.successful() && resp.data && !resp.data->empty()) onSuccess(std::move(*resp.data));
}

// The required modules of every sync still waiting. The manager reports received modules to
// the latest sync's mode only, so each report goes to all of them: a sync that a later one
// overlapped still sees its modules arrive.
std::vector<std::weak_ptr<std::set<std::string>>>& Waiting() {
    static std::vector<std::weak_ptr<std::set<std::string>>> waiting;
    return waiting;
}

void Received(const std::vector<std::string>& names) {
    auto& waiting = Waiting();
    std::erase_if(waiting, [](const auto& w) { return w.expired(); });
    for (const auto& w : waiting)
        if (auto remaining = w.lock())
            for (const auto& name : names) remaining->erase(name);
}

}  // namespace

void ConfigSync::ReqConfigByHttp(const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
    Download(url, std::move(onSuccess)).Forget();
}

engine::Task<void> ConfigSync::HandleConfigSync(const ws_proto::GeneralMsgData& message,
                                                engine::CancellationToken cancellation) {
    response::ConfigSyncData data;
    if (!data.ParseFromString(message.data())) throw engine::FormatException("game.config.sync: data is not a ConfigSyncData");
    if (size_t(data.configlist_size()) > kMaxModules)
        throw engine::FormatException("game.config.sync: " + std::to_string(data.configlist_size()) + " modules listed");
    auto versions = std::make_shared<ConfigVersions>();
    std::set<std::string> required;
    for (const auto& item : data.configlist()) {
        ConfigVersion version;
        version.modelName = item.module();
        version.downloadUrl = item.url();
        version.latestVersion = item.configversion();
        versions->data->push_back(std::move(version));
        if (item.requireitem()) required.insert(item.module());
    }
    co_await HandleConfigSync(std::move(versions), std::move(required), cancellation);
}

engine::Task<void> ConfigSync::HandleConfigSync(std::shared_ptr<ConfigVersions> versions, std::set<std::string> required,
                                                engine::CancellationToken cancellation) {
    auto remaining = std::make_shared<std::set<std::string>>(std::move(required));
    Waiting().push_back(remaining);
    auto mode = std::make_shared<WsConfigUpdateMode>(
        [](const std::string& url, std::function<void(std::vector<uint8_t>)> onSuccess) {
            ReqConfigByHttp(url, std::move(onSuccess));
        },
        &Received);
    co_await ConfigManager::Initialize(mode);
    WsConfigUpdateMode::UpdateLocalConfig(std::move(versions)).Forget();
    // Made outside the co_await expression: GCC 12 destroys a capturing temporary of an awaited
    // full-expression twice.
    auto drained = engine::WaitUntil([remaining] { return remaining->empty(); }, cancellation);
    co_await std::move(drained);
}

namespace {
std::optional<std::string>& CachedEnvironment() {
    static std::optional<std::string> name;
    return name;
}
}  // namespace

const std::string& NacosEnvironment::Get() {
    auto& name = CachedEnvironment();
    if (!name) name = engine::Prefs::Shared().GetString(kPrefKey, kDefault);
    return *name;
}

void NacosEnvironment::Set(const std::string& name) {
    CachedEnvironment() = name;
    engine::Prefs::Shared().SetString(kPrefKey, name);
    engine::Prefs::Shared().Save();
}

void NacosEnvironment::Reset() { CachedEnvironment().reset(); }
