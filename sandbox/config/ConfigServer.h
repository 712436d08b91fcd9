#pragma once
// The configuration file server on sandbox/http/HttpServer (127.0.0.1, ephemeral port):
//   "/config/publish": {"code":0,"msg":"ok","data":{"metaMap":{name: ConfigVersion},
//                      "controllerVersion":n}}, models in publication order, each downloadUrl
//                      pointing at "/config/models/<name>/<version>";
//   "/config/models/<name>/<version>": the stored bytes; 403 unless the request carries the
//                      expected "basic-info" and "appid" headers.
// Per model faults on command (404, empty body, invalid JSON, stall, delay) and request counts.
// New versions may be published while it runs. Thread-safe.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sandbox/http/HttpServer.h"

namespace sandbox {

class ConfigServer {
public:
    enum class Fault { None, NotFound, EmptyBody, InvalidJson, Stall, Delay };

    // `port` 0 takes an ephemeral one.
    ConfigServer(std::string appId, std::string basicInfo, uint16_t port = 0);
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    std::string BaseUrl() const { return http_.BaseUrl(); }
    std::string PublishUrl() const { return BaseUrl() + "/config/publish"; }
    std::string ModelUrl(const std::string& name, int32_t version) const;

    // Adds a model or a new version of it (keeping its place in the publication).
    void Publish(const std::string& name, int32_t version, std::string content, int32_t priority = 0);
    void SetControllerVersion(int32_t version);
    // Answers "/config/publish" with this status and an empty body instead (0: normal).
    void SetPublishStatus(int32_t status);
    void SetFault(const std::string& name, Fault fault, int delayMs = 0);

    int32_t RequestCount(const std::string& name) const;
    int32_t PublishRequestCount() const;
    HttpServer& Http() { return http_; }

private:
    struct Model {
        int32_t version = 0;
        int32_t priority = 0;
        std::map<int32_t, std::string> contents;
        Fault fault = Fault::None;
        int delayMs = 0;
        int32_t requests = 0;
    };
    std::optional<HttpServer::Reply> AnswerPublish();
    std::optional<HttpServer::Reply> AnswerModel(const HttpServer::Request& request);

    const std::string appId_, basicInfo_;
    mutable std::mutex mutex_;
    std::vector<std::string> order_;
    std::map<std::string, Model> models_;
    int32_t controllerVersion_ = 1;
    int32_t publishStatus_ = 0;
    int32_t publishRequests_ = 0;
    HttpServer http_;  // last: its thread stops before the state above goes
};

}  // namespace sandbox
