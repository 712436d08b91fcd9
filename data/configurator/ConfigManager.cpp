/*
 * Compares a publication with the stored versions record and requests the models that are behind.
 * HandleConfigVersions makes the published names the pending set, then an entry is refused and
 * left pending, found current, or requested. A finished download is written to disk, entered in
 * the record and dropped from the loader's cache before the callbacks run. Current and downloaded
 * models both end in AddConfigFinish, and once the pending set is empty Complete writes the record
 * and signals the end. Handlers have to be assigned beforehand, since an empty one is skipped.
 */
#include "data/configurator/ConfigManager.h"

#include <algorithm>
#include <string_view>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigSettings.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"

HttpRequestHandler ConfigManager::OnHttpRequestContent;
std::function<void(const std::vector<std::string>&)> ConfigManager::OnNotifySeverReceived;
std::function<void(const std::string&)> ConfigManager::OnConfigUpdated;
std::function<void()> ConfigManager::OnAllSyncDone;

namespace {

constexpr const char* kTag = "[ConfigManager] ";

// Why a model of a publication cannot be requested; empty when it can.
std::string Refusal(const ConfigVersion& meta) {
    // The root "/" serves just to test the name; the real path is resolved when the file is
    // written.
    if (!meta.modelName || !engine::Paths::TryResolveUnder("/", *meta.modelName))
        return "model name \"" + meta.modelName.value_or("") + "\" is not a plain file name";
    const std::string& url = meta.downloadUrl.value_or("");
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        return "download URL \"" + url + "\" of \"" + *meta.modelName + "\" is not http(s)";
    return {};
}

}  // namespace

engine::Task<void> ConfigManager::Initialize(std::shared_ptr<IConfigUpdateMode> mode) {
    std::shared_ptr<const ConfigSettings> settings = ConfigSettings::GetDefaultSettings();
    ConfigLoader::Init(*settings);
    // Cleared before the mode runs, so a synchronisation that completes during its initialisation
    // is not overwritten.
    isAllSyncDone_ = false;
    if (mode) co_await mode->Initialize(std::move(settings));
}

std::vector<std::string> ConfigManager::PendingModels() {
    std::vector<std::string> names;
    for (const auto& n : needSyncConfigs) names.push_back(n);
    return names;
}

void ConfigManager::Reset() {
    OnHttpRequestContent = nullptr;
    OnNotifySeverReceived = nullptr;
    OnConfigUpdated = nullptr;
    OnAllSyncDone = nullptr;
    versions.reset();
    needSyncConfigs.Clear();
    isAllSyncDone_ = false;
}

engine::Task<void> ConfigManager::HandleConfigVersions(std::shared_ptr<ConfigVersions> configControllerPush) {
    if (!configControllerPush) co_return;
    // The pushed record is this call's own (the caller hands it over), so it is read in place.
    static const std::vector<ConfigVersion> kNone;
    const std::vector<ConfigVersion>& listed = configControllerPush->data ? *configControllerPush->data : kNone;
    engine::HashSet<std::string> names(int32_t(listed.size()));
    // Duplicates collapse into one name. A null name is held as "", which Refusal rejects below,
    // so it keeps the synchronisation open.
    for (const auto& e : listed) names.Add(e.modelName.value_or(""));
    // Replaces what an earlier publication left pending, and does so before the first suspension,
    // so PendingModels shows the new names at once.
    needSyncConfigs = std::move(names);
    if (!versions) co_await LoadVersions();
    if (listed.empty()) {
        // Nothing to fetch: the synchronisation is complete now.
        Complete();
        co_return;
    }
    std::vector<const ConfigVersion*> entries;
    entries.reserve(listed.size());
    for (const auto& e : listed) entries.push_back(&e);
    // Highest priority first, equal ones in listed order (their addresses ascend): stable
    // without the merge buffer of a stable sort.
    std::sort(entries.begin(), entries.end(), [](const ConfigVersion* a, const ConfigVersion* b) {
        // Priorities 1, 5, 5 come out as second, third, first.
        return a->priority != b->priority ? a->priority > b->priority : a < b;
    });
    std::vector<std::string> current;
    for (const ConfigVersion* listedEntry : entries) {
        const ConfigVersion& entry = *listedEntry;
        if (std::string why = Refusal(entry); !why.empty()) {
            engine::Log::Error(kTag + why + "; left pending");
            continue;
        }
        // Current models are collected and finished after the loop: they stay pending meanwhile,
        // so a request answered at once does not complete the synchronisation ahead of them.
        if (CheckLocalConfigMeta(entry)) {
            if (current.empty()) current.reserve(entries.size());
            current.push_back(*entry.modelName);
        } else {
            RequestConfigContent(configControllerPush, entry);
        }
    }
    if (!current.empty()) AddConfigFinish(current);
}

engine::Task<void> ConfigManager::LoadVersions() {
    for (;;) {
        // If the count goes from 3 to 4 during the read, a Complete ran and the bytes read may
        // predate its write; the loop then reads again.
        const uint64_t completions = completions_;
        auto loaded = co_await ConfigLoader::LoadVersionsAsync();
        // Another publication or download may have loaded (and added to) the record meanwhile:
        // that one is kept. One that completed meanwhile wrote a newer record than the one read:
        // it is read again. So no entry is lost.
        if (versions) co_return;
        if (completions == completions_) {
            // No stored record, or one that cannot be read, starts as an empty one, so versions is
            // set on return.
            versions = loaded ? loaded : std::make_shared<ConfigVersions>();
            co_return;
        }
    }
}

bool ConfigManager::CheckLocalConfigMeta(const ConfigVersion& configMeta) {
    if (!versions || !versions->data) return false;
    // The first entry with the name decides. Stored 7 is current for a published 7 or 6 and behind
    // for 8.
    for (const auto& stored : *versions->data)
        if (stored.modelName == configMeta.modelName) return stored.latestVersion >= configMeta.latestVersion;
    return false;
}

void ConfigManager::RequestConfigContent(const std::shared_ptr<const ConfigVersions>& publication,
                                         const ConfigVersion& meta) {
    // Without a handler nothing is requested and the model stays pending.
    if (!OnHttpRequestContent) return;
    // The captured pointer leads into the record that publication shares ownership of, so it holds
    // however late the answer comes. The URL is present because Refusal has passed.
    OnHttpRequestContent(*meta.downloadUrl, [publication, at = &meta](std::vector<uint8_t> content) {
        OnRequestConfigContentSuccess(publication, *at, std::move(content)).Forget();
    });
}

engine::Task<void> ConfigManager::OnRequestConfigContentSuccess(std::shared_ptr<const ConfigVersions> publication,
                                                                const ConfigVersion& configMeta,
                                                                std::vector<uint8_t> content) {
    if (content.empty()) co_return;
    static const std::string kNoName;
    const std::string& name = configMeta.modelName ? *configMeta.modelName : kNoName;
    // The loader refuses larger files when reading, so such content is not stored.
    if (int64_t(content.size()) > ConfigLoader::kMaxContentBytes) {
        engine::Log::Error(kTag + std::string("content of \"") + name + "\" is larger than 64 MiB; left pending");
        co_return;
    }
    if (versions && !versions->data) {
        versions->data.emplace();
        engine::Log::Exception(engine::InvalidOperationException("[ConfigManager] versions.data is null"));
    }
    if (!versions) co_await LoadVersions();
    // The file first: a failed write must not be recorded as current.
    try {
        ConfigLoader::WriteNewestConfig(name, content);
    } catch (const std::exception& e) {
        engine::Log::Error(kTag + std::string("writing \"") + name + "\" failed: " + e.what());
        // The record keeps its old version, so a later publication asks for the model again.
        co_return;
    }
    auto& data = *versions->data;
    auto it = std::find_if(data.begin(), data.end(), [&](const ConfigVersion& v) { return v.modelName == name; });
    // Inserting may move the elements, so the iterator it returns replaces the old one.
    if (it == data.end()) it = data.insert(data.end(), ConfigVersion{});
    it->modelName = configMeta.modelName;
    it->latestVersion = configMeta.latestVersion;
    it->minVersion = configMeta.minVersion;
    it->downloadUrl = configMeta.downloadUrl;
    // The next typed load reads the new file, also from inside the update callbacks.
    ConfigLoader::RemoveCache(name);
    AddConfigFinish(name);
}

void ConfigManager::DispatchConfigUpdate(const std::string& name) {
    if (OnConfigUpdated) OnConfigUpdated(name);
}

void ConfigManager::AddConfigFinish(const std::vector<std::string>& configNames) {
    if (configNames.empty()) return;
    for (const auto& name : configNames) {
        // The callback runs while the name is still pending, so PendingModels called from it lists
        // the name.
        DispatchConfigUpdate(name);
        needSyncConfigs.Remove(name);
    }
    if (OnNotifySeverReceived) OnNotifySeverReceived(configNames);
    ContinueAfterFinish();
}

void ConfigManager::AddConfigFinish(const std::string& configName) {
    // A list is made only for the handler that takes one.
    if (OnNotifySeverReceived) return AddConfigFinish(std::vector<std::string>{configName});
    DispatchConfigUpdate(configName);
    needSyncConfigs.Remove(configName);
    ContinueAfterFinish();
}

void ConfigManager::ContinueAfterFinish() {
    if (needSyncConfigs.Count() > 0) {
        constexpr std::string_view kLead = "remaining config to synchronize: ";
        size_t length = kLead.size();
        for (const auto& n : needSyncConfigs) length += n.size() + 1;
        std::string remaining;
        remaining.reserve(length);
        remaining += kLead;
        const size_t start = remaining.size();
        for (const auto& n : needSyncConfigs) {
            if (remaining.size() > start) remaining += ',';
            remaining += n;
        }
        engine::Log::Info(remaining);
        return;
    }
    Complete();
}

void ConfigManager::Complete() {
    engine::Log::Info("all config sync done!");
    if (versions) {
        // WriteVersions serialises before it returns, so the record can be dropped right after;
        // the next publication loads it again.
        ConfigLoader::WriteVersions(*versions);
        versions.reset();
        ++completions_;
    }
    // Set before the handler, so IsAllSyncDone is true when called from it.
    isAllSyncDone_ = true;
    if (OnAllSyncDone) OnAllSyncDone();
}
