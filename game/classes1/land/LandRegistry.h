#pragma once
// The current land of each type, the local land pool, and the scene reports to the server
// (least form: the requests are recorded as route and serialised body).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/classes2/homeland/ModelAliases.h"
#include "proto/game/request.pb.h"

class LandRegistry {
public:
    struct Sent {
        std::string route;
        std::string body;
    };
    struct LocalLandPool {
        std::map<int32_t, std::shared_ptr<homeland_model::LandDetailLocalData>> details;  // land id -> local data
    };
    static LandRegistry& Instance() {
        static LandRegistry r;
        return r;
    }
    void ReportEnterMainScene(int32_t landType, int32_t landId) {
        current[landType] = landId;
        request::ReportEnterMainSceneReq req;
        req.set_landtype(landType);
        req.set_landid(landId);
        sent.push_back({"report.enter.main.scene", req.SerializeAsString()});
    }
    void ReportLeaveMainScene() { sent.push_back({"report.leave.main.scene", {}}); }

    LocalLandPool localLandPool;
    std::map<int32_t, int32_t> current;  // land type -> land id
    std::vector<Sent> sent;
};
