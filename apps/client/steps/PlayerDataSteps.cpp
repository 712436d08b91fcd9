// The player's data the client holds against the sandbox game server's copy of that user.
#include <algorithm>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/Steps.h"
#include "engine/msgpack/MessagePackReader.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/app/GameData.h"
#include "model/Social.h"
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

// An exposure the land has placed is marked shown (0) in the client's record only, so one the
// server still holds as waiting (1) counts as the server's.
void MarkWaitingAsTheServerHolds(Core::Model::Exposure::ExposureDataBundle& mine,
                                 const Core::Model::Exposure::ExposureDataBundle& theirs) {
    for (const auto& [id, data] : mine.newExposureContentMap) {
        const auto* server = theirs.newExposureContentMap.Find(id);
        if (data && data->exhibitState == 0 && server && *server && (*server)->exhibitState == 1) data->exhibitState = 1;
    }
}

// The client's record as the server should hold it: an exposure the land has placed is marked
// shown (0) in the client's record only, so one the server still holds as waiting (1) counts as
// the server's. Every other difference stays.
UserData AsSynced(const UserData& mine, const UserData& theirs) {
    UserData out = engine::MessagePackSerializer::Deserialize<UserData>(engine::MessagePackSerializer::Serialize(mine));
    if (out.exposureData && theirs.exposureData) MarkWaitingAsTheServerHolds(*out.exposureData, *theirs.exposureData);
    return out;
}

// One section of an encoded record: its key and its value's bytes.
struct EncodedSection {
    std::string_view key;
    std::span<const uint8_t> value;
};

// The record's sections in encoding order; empty when the bytes are not a map of named sections.
std::vector<EncodedSection> SectionsOf(std::span<const uint8_t> bytes) {
    std::vector<EncodedSection> out;
    try {
        engine::MessagePackReader reader(bytes);
        const int32_t count = reader.ReadMapHeader();
        out.reserve(size_t(count));
        for (int32_t i = 0; i < count; ++i) {
            const std::string_view key = reader.ReadStringView();
            out.push_back({key, reader.ReadRaw()});
        }
        if (!reader.End()) out.clear();
    } catch (const std::exception&) {
        out.clear();
    }
    return out;
}

// Whether the two encodings hold the same sections in the same order, each with the same bytes
// once the client's exposures are read as the server holds them. Any other difference is named by
// the full comparison.
bool SameSections(std::span<const uint8_t> mine, std::span<const uint8_t> theirs) {
    using Exposure = std::shared_ptr<Core::Model::Exposure::ExposureDataBundle>;
    const auto a = SectionsOf(mine);
    const auto b = SectionsOf(theirs);
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].key != b[i].key) return false;
        if (std::ranges::equal(a[i].value, b[i].value)) continue;
        if (a[i].key != "exposureContent") return false;
        try {
            auto synced = engine::MessagePackSerializer::Deserialize<Exposure>(a[i].value);
            const auto server = engine::MessagePackSerializer::Deserialize<Exposure>(b[i].value);
            if (!synced || !server) return false;
            MarkWaitingAsTheServerHolds(*synced, *server);
            if (!std::ranges::equal(engine::MessagePackSerializer::Serialize(synced), b[i].value)) return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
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
            // The usual cases, the same encoding or one that differs only in the exposures' shown
            // marks, need no copy of their record.
            const auto mine = engine::MessagePackSerializer::Serialize(GameData::User());
            const std::span<const uint8_t> theirBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            if (std::ranges::equal(mine, theirBytes) || SameSections(mine, theirBytes)) return Matched(run, skip);
            const auto theirs = std::make_shared<::Core::Model::Base::UserData>(
                engine::MessagePackSerializer::Deserialize<::Core::Model::Base::UserData>(theirBytes));
            std::string differ;
            for (const auto& name : DifferentSections(AsSynced(GameData::User(), *theirs), *theirs))
                if (!skip.count(name)) differ += (differ.empty() ? "" : ", ") + name;
            if (!differ.empty()) return run.Fail("sections differ: " + differ);
            return Matched(run, skip);
        };
    }};

}  // namespace

}  // namespace client
