#pragma once
// The current land of each type, the local land pool, and the scene reports to the server
// (least form: the requests are recorded as route and serialised body).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "proto/game/request.pb.h"

class LandRegistry {
public:
    struct Sent {
        std::string route;
        std::string body;
    };
    struct LocalLandPool {
        std::map<int32_t, std::string> details;  // land id -> local data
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
