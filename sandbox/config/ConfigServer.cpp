/*
 * Serves configuration models over HTTP from memory: a publication listing the current version of
 * each model, and downloads of the stored versions. Publish and the Set methods change what the
 * next request sees, while the handler added in the constructor picks the answer by path. Both
 * sides meet in the state under mutex_, which the handler locks only inside the Answer methods.
 */
#include "sandbox/config/ConfigServer.h"

#include <nlohmann/json.hpp>

namespace sandbox {

ConfigServer::ConfigServer(std::string appId, std::string basicInfo, uint16_t port)
    : appId_(std::move(appId)), basicInfo_(std::move(basicInfo)), http_(port) {
    http_.SetHandler("/config/", [this](const HttpServer::Request& r) -> std::optional<HttpServer::Reply> {
        std::string path = r.target.substr(0, r.target.find('?'));
        if (path == "/config/publish") return AnswerPublish();
        if (path.rfind("/config/models/", 0) == 0) return AnswerModel(r);
        return std::nullopt;
    });
}

ConfigServer::~ConfigServer() = default;

// Must stay free of mutex_: AnswerPublish calls it with the lock held.
std::string ConfigServer::ModelUrl(const std::string& name, int32_t version) const {
    return BaseUrl() + "/config/models/" + name + "/" + std::to_string(version);
}

void ConfigServer::Publish(const std::string& name, int32_t version, std::string content, int32_t priority) {
    std::lock_guard lock(mutex_);
    auto [it, added] = models_.try_emplace(name);
    // Only a new name is appended, so a later version keeps its place. Older contents stay
    // downloadable, while the publication names the version published last, even if its number is
    // lower.
    if (added) order_.push_back(name);
    it->second.version = version;
    it->second.priority = priority;
    it->second.contents[version] = std::move(content);
}

void ConfigServer::SetControllerVersion(int32_t version) {
    std::lock_guard lock(mutex_);
    controllerVersion_ = version;
}

void ConfigServer::SetPublishStatus(int32_t status) {
    std::lock_guard lock(mutex_);
    publishStatus_ = status;
}

// Stays in force for later downloads until set again; Fault::None ends it.
void ConfigServer::SetFault(const std::string& name, Fault fault, int delayMs) {
    std::lock_guard lock(mutex_);
    models_[name].fault = fault;
    models_[name].delayMs = delayMs;
}

int32_t ConfigServer::RequestCount(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto it = models_.find(name);
    return it == models_.end() ? 0 : it->second.requests;
}

int32_t ConfigServer::PublishRequestCount() const {
    std::lock_guard lock(mutex_);
    return publishRequests_;
}

std::optional<HttpServer::Reply> ConfigServer::AnswerPublish() {
    std::lock_guard lock(mutex_);
    // Counted even when a set status replaces the answer.
    ++publishRequests_;
    HttpServer::Reply reply;
    if (publishStatus_ != 0) {
        reply.status = publishStatus_;
        return reply;
    }
    nlohmann::ordered_json metaMap = nlohmann::ordered_json::object();
    for (const auto& name : order_) {
        const Model& m = models_.at(name);
        if (m.contents.empty()) continue;
        metaMap[name] = {{"modelName", name},       {"latestVersion", m.version},
                         {"minVersion", 0},         {"downloadUrl", ModelUrl(name, m.version)},
                         {"urlType", 0},            {"priority", m.priority}};
    }
    nlohmann::ordered_json body = {{"code", 0},
                                   {"msg", "ok"},
                                   {"data", {{"metaMap", metaMap}, {"controllerVersion", controllerVersion_}}}};
    reply.body = body.dump();
    return reply;
}

std::optional<HttpServer::Reply> ConfigServer::AnswerModel(const HttpServer::Request& r) {
    std::string rest = r.target.substr(std::string("/config/models/").size());
    rest = rest.substr(0, rest.find('?'));
    // Splits at the last slash, so a name may contain slashes: a/b/3 is model a/b, version 3.
    size_t slash = rest.rfind('/');
    HttpServer::Reply reply;
    reply.contentType = "application/octet-stream";
    // Checked before the lock, as both expected values are const; a forbidden request is not
    // counted.
    if (r.Header("basic-info") != basicInfo_ || r.Header("appid") != appId_) {
        reply.status = 403;
        reply.body = R"({"code":403,"msg":"forbidden"})";
        return reply;
    }
    std::lock_guard lock(mutex_);
    auto it = slash == std::string::npos ? models_.end() : models_.find(rest.substr(0, slash));
    if (it == models_.end()) {
        reply.status = 404;
        return reply;
    }
    Model& m = it->second;
    ++m.requests;
    // Without a slash the lookup above has already answered 404, so slash + 1 is in range. atoi
    // turns text that is no number into 0.
    auto content = m.contents.find(std::atoi(rest.c_str() + slash + 1));
    switch (m.fault) {
        case Fault::NotFound: reply.status = 404; return reply;
        case Fault::EmptyBody: return reply;
        case Fault::InvalidJson: reply.body = "{\"broken\": "; return reply;
        case Fault::Stall: reply.stall = true; return reply;
        // Unlike the faults above, a delay still goes on to the normal answer, including 404 for
        // an unknown version.
        case Fault::Delay: reply.delayMs = m.delayMs; break;
        case Fault::None: break;
    }
    if (content == m.contents.end()) {
        reply.status = 404;
        return reply;
    }
    reply.body = content->second;
    return reply;
}

}  // namespace sandbox
