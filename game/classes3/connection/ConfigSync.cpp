/*
 * Turns a configuration push into downloads and waits for the required modules. The message
 * overload decodes and checks the payload, then hands plain records and the required names to the
 * other overload. That one starts the downloads without waiting in between and shares the set of
 * outstanding names with their callbacks.
 */
#include "game/classes3/connection/ConfigSync.h"

#include <memory>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/tasks/Waits.h"
#include "game/classes3/connection/ServerUrl.h"
#include "proto/game/response.pb.h"

engine::Task<void> ConfigSync::HandleConfigSync(const ws_proto::GeneralMsgData& message,
                                                engine::CancellationToken cancellation) {
    response::ConfigSyncData data;
    if (!data.ParseFromString(message.data())) throw engine::FormatException("game.config.sync: data is not a ConfigSyncData");
    if (size_t(data.configlist_size()) > kMaxModules)
        throw engine::FormatException("game.config.sync: " + std::to_string(data.configlist_size()) + " modules listed");
    std::vector<ConfigVersion> versions;
    std::set<std::string> required;
    for (const auto& item : data.configlist()) {
        versions.push_back({item.module(), item.url(), item.configversion()});
        if (item.requireitem()) required.insert(item.module());
    }
    co_await HandleConfigSync(std::move(versions), std::move(required), cancellation);
}

engine::Task<void> ConfigSync::HandleConfigSync(std::vector<ConfigVersion> versions, std::set<std::string> required,
                                                engine::CancellationToken cancellation) {
    auto remaining = std::make_shared<std::set<std::string>>(std::move(required));
    for (const auto& version : versions) {
        if (ServerUrl::Classify(version.downloadUrl) != TransportKind::HTTP) {
            engine::Log::Warning("game.config.sync: module " + version.modelName + " has no web address; skipped");
            continue;
        }
        if (!ReqConfigByHttp) continue;
        // Callbacks hold the set weakly, so a download that arrives after a cancelled wait has
        // released it finds nothing to erase.
        std::weak_ptr<std::set<std::string>> tracker = remaining;
        std::string name = version.modelName;
        ReqConfigByHttp(version.downloadUrl, [tracker, name](const std::string&) {
            if (auto r = tracker.lock()) r->erase(name);
        });
    }
    // With modules A and B required, the wait ends once both callbacks have erased their names.
    // With none required it ends at once, even if optional downloads are still running.
    co_await engine::WaitUntil([remaining] { return remaining->empty(); }, cancellation);
}
