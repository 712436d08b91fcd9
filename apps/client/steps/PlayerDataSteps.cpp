// The player's data the client holds against the sandbox game server's copy of that user.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameData.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "platform/account/LoginHelper.h"

namespace client {

namespace {

using Core::Model::Base::UserData;

// The sections of the record whose encodings differ.
// (Sections are encoded within the record: theirs with one section of mine put in.)
std::vector<std::string> DifferentSections(const UserData& mine, const UserData& theirs) {
    std::vector<std::string> out;
    const auto reference = engine::MessagePackSerializer::Serialize(theirs);
    if (engine::MessagePackSerializer::Serialize(mine) == reference) return out;
#define CLIENT_SECTION(name)                                                          \
    {                                                                                 \
        UserData mixed = theirs;                                                      \
        mixed.name = mine.name;                                                       \
        if (engine::MessagePackSerializer::Serialize(mixed) != reference) out.push_back(#name); \
    }
    CLIENT_SECTION(baseData) CLIENT_SECTION(buff) CLIENT_SECTION(effect) CLIENT_SECTION(outputData)
    CLIENT_SECTION(moduleGuide) CLIENT_SECTION(home) CLIENT_SECTION(advertise) CLIENT_SECTION(animal)
    CLIENT_SECTION(prosperityData) CLIENT_SECTION(exposureData) CLIENT_SECTION(guildData) CLIENT_SECTION(socialData)
    CLIENT_SECTION(arena) CLIENT_SECTION(landPool) CLIENT_SECTION(rewardCounter) CLIENT_SECTION(operationsLand)
    CLIENT_SECTION(social) CLIENT_SECTION(landPoolLocal) CLIENT_SECTION(drawCardInfo) CLIENT_SECTION(mailData)
    CLIENT_SECTION(activity) CLIENT_SECTION(shopTab) CLIENT_SECTION(shopGoods) CLIENT_SECTION(resourceRecommend)
    CLIENT_SECTION(worldObserver) CLIENT_SECTION(arenaInfo) CLIENT_SECTION(arenaBattleReport)
#undef CLIENT_SECTION
    return out;
}

// The client's record as the server should hold it: an exposure the land has placed is marked
// shown (0) in the client's record only, so one the server still holds as waiting (1) counts as
// the server's. Every other difference stays.
UserData AsSynced(const UserData& mine, const UserData& theirs) {
    UserData out = engine::MessagePackSerializer::Deserialize<UserData>(engine::MessagePackSerializer::Serialize(mine));
    if (!out.exposureData || !theirs.exposureData) return out;
    for (const auto& [id, data] : out.exposureData->newExposureContentMap) {
        const auto* server = theirs.exposureData->newExposureContentMap.Find(id);
        if (data && data->exhibitState == 0 && server && *server && (*server)->exhibitState == 1) data->exhibitState = 1;
    }
    return out;
}

StepResult Matched(StepRun& run, const std::set<std::string>& skip) {
    return run.Pass("27 sections" + std::string(skip.empty() ? "" : ", " + std::to_string(skip.size()) + " skipped"));
}

// Passes when every encoded section equals the sandbox's copy (sections in "skip" aside: data the
// client keeps of its own). Against real servers there is no copy to compare: skipped.
const StepRegistration kMatchServerData{
    "match_server_data", "player data equals the server's", 5.0, [](const StepArgs& args) -> StepFn {
        std::set<std::string> skip;
        if (args.Has("skip")) {
            if (!args.Json()["skip"].is_array()) throw ScriptError("\"skip\" must be a list of section names");
            for (const auto& name : args.Json()["skip"]) {
                if (!name.is_string()) throw ScriptError("\"skip\" must be a list of section names");
                skip.insert(name.get<std::string>());
            }
        }
        return [skip](StepRun& run) {
            if (!run.Control()) return run.Skip("no sandbox control to compare with");
            const int32_t user = SandboxControl::Player();
            const std::string bytes = run.Control()->Bytes("record", {{"user", user}});
            // The usual case, the same encoding, needs no copy of their record.
            const auto mine = engine::MessagePackSerializer::Serialize(GameData::User());
            if (std::string_view(reinterpret_cast<const char*>(mine.data()), mine.size()) == bytes) return Matched(run, skip);
            const auto theirs = std::make_shared<::Core::Model::Base::UserData>(
                engine::MessagePackSerializer::Deserialize<::Core::Model::Base::UserData>(
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())));
            std::string differ;
            for (const auto& name : DifferentSections(AsSynced(GameData::User(), *theirs), *theirs))
                if (!skip.count(name)) differ += (differ.empty() ? "" : ", ") + name;
            if (!differ.empty()) return run.Fail("sections differ: " + differ);
            return Matched(run, skip);
        };
    }};

}  // namespace

}  // namespace client
