// Pushed land messages and a land document: bytes split into a "game.land.config" push, a
// "game.query.land.crop" push and a LandInfo document, then the land detail built from them.
// Nothing throws; what does not decode changes nothing.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/ConfigStore.h"
#include "engine/core/Log.h"
#include "game/homeland/LandDetailBuilder.h"
#include "game/homeland/LandRegistry.h"
#include "game/app/PushRouter.h"
#include "game/app/RequestSender.h"
#include "proto/general_proto_msg.pb.h"

namespace {
std::string document;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        engine::Log::SetConsole(false);
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name.find("fuzz_land") == std::string::npos) return std::nullopt;
            return std::vector<uint8_t>(document.begin(), document.end());
        };
        return true;
    }();
    (void)init;
    // [n1][n2] then n1 bytes of config push, n2 bytes of query push, the rest the document.
    const size_t n1 = size > 0 ? data[0] : 0, n2 = size > 1 ? data[1] : 0;
    size_t at = size < 2 ? size : 2;
    auto take = [&](size_t n) {
        n = std::min(n, size - at);
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    };
    ws_proto::GeneralMsgData config, query;
    config.set_event("game.land.config");
    config.set_data(take(n1));
    query.set_event("game.query.land.crop");
    query.set_data(take(n2));
    document = take(size);
    ConfigStore::Clear();
    LandRegistry::Reset();
    RequestSender::Instance().Reset();
    // A land named by the document, besides whatever the push names.
    ws_proto::GeneralMsgData named;
    named.set_event("game.land.config");
    named.set_data(std::string("\x0a\x0e\x08\x01\x12\x0a""fuzz_land1", 16));
    PushRouter router;
    router.Dispatch(named);
    router.Dispatch(config);
    router.Dispatch(query);
    for (int32_t id : {1, 2, 1001}) {
        LandDetailBuilder builder(LandLoadArgs{2, id, nullptr});
        auto detail = builder.BuildLandDetail();
        if (!detail) std::abort();
    }
    RequestSender::Instance().Reset();
    return 0;
}
