/*
 * Answers profile requests with messages and keeps the profile they change. Serve feeds one
 * player's requests to Handle and pushes back what it returns. Handle works under mutex_: it
 * checks a request completely before writing any field, then answers with InfoPush built from the
 * new values. The profile fields are public and read without the lock elsewhere, so they have to
 * be filled before Serve.
 */
#include "sandbox/game/ProfileScenario.h"

#include <algorithm>

#include "engine/base/Text.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/GameMessage.h"
#include "sandbox/game/GameServer.h"
#include "social/protocol/SocialProto.h"

namespace sandbox::game {

// Counts UTF-16 units, not characters: "ab" plus one CJK character is 1 + 1 + 2 = 4, and an emoji
// stored as a surrogate pair counts 4 by itself.
int32_t ProfileScenario::Measure(std::string_view name) {
    int32_t measure = 0;
    for (char16_t unit : engine::text::ToUtf16(name)) measure += unit < 128 ? 1 : 2;
    return measure;
}

bool ProfileScenario::HasSensitiveWord(std::string_view name) const {
    const std::string lower = engine::text::ToLowerInvariant(name);
    return std::any_of(words.begin(), words.end(), [&](const std::string& word) {
        // An empty word is skipped because find would report it in every name.
        return !word.empty() && lower.find(engine::text::ToLowerInvariant(word)) != std::string::npos;
    });
}

bool ProfileScenario::Unlocked(const std::string& head) const {
    return std::any_of(unlocked.begin(), unlocked.end(), [&](const response::ProfileInfo& p) { return p.profile() == head; });
}

// Takes no lock, since Handle calls it with the non-recursive mutex_ held.
ws_proto::GeneralMsgData ProfileScenario::InfoPush() const {
    social_sdk_ws::UserInfo info;
    info.set_userid(userId);
    info.set_nickname(nickname);
    info.set_faceurl(faceUrl);
    response::UserInfoChangeResp change;
    auto* detail = change.mutable_userinfo();
    detail->set_socialuserinfo(info.SerializeAsString());
    detail->set_gender(gender);
    detail->set_mainhomelv(mainHomeLv);
    detail->set_nickname(nickname);
    detail->set_faceurl(faceUrl);
    return GameMessage("game.user.info.change", change.SerializeAsString());
}

ws_proto::GeneralMsgData ProfileScenario::ProfileListPush() const {
    response::UserProfileListResp list;
    for (const auto& p : unlocked) *list.add_unlocklist() = p;
    for (const auto& p : locked) *list.add_locklist() = p;
    return GameMessage("game.user.profile.list", list.SerializeAsString());
}

std::vector<ws_proto::GeneralMsgData> ProfileScenario::Handle(const std::string& operation, const std::string& event,
                                                              const std::string& data) {
    if (event != "user.update.name" && event != "user.update.character") return {};
    std::lock_guard lock(mutex_);
    // The operation is recorded before any check, so a refused request also uses up its id and a
    // retry needs a new one.
    if (!operations_.insert(operation).second) return {};
    request::UserReq req;
    if (!req.ParseFromString(data)) return {GameMessage(event, "", kErrBadRequest)};
    if (event == "user.update.name") {
        const std::string& name = req.nickname();
        if (!engine::text::IsValidUtf8(name)) return {GameMessage(event, "", kErrBadRequest)};
        const int32_t measure = Measure(name);
        if (measure < kMinMeasure || measure > kMaxMeasure) return {GameMessage(event, "", kErrNameMeasure)};
        if (HasSensitiveWord(name)) return {GameMessage(event, "", kErrNameWord)};
        nickname = name;
        return {InfoPush()};
    }
    if (req.gender() != 0 && req.gender() != 1) return {GameMessage(event, "", kErrGender)};
    if (!Unlocked(req.faceurl())) return {GameMessage(event, "", kErrLockedHead)};
    // Both fields are written only after both checks, so a refusal cannot leave half a change.
    gender = req.gender();
    faceUrl = req.faceurl();
    return {InfoPush()};
}

void ProfileScenario::Serve(sandbox::GameServer& server, int32_t player) {
    // The handler keeps this and server by address; both must outlive it.
    server.AddEventHandler([this, &server, player](int32_t from, const ws_proto::Req& req) {
        if (from != player) return;
        for (const auto& msg : Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()))
            server.Push(from, msg.event(), msg.data(), msg.errcode());
    });
}

}  // namespace sandbox::game
