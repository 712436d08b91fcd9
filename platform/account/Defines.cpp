/*
 * Converts the account records to JSON and back. Writing starts in UserJson and ThirdJson, which
 * build a tree in fixed key order, and Dump turns that tree into compact ASCII text. Reading goes
 * through ReadText and ReadIntKey, which change the record passed in, so a key that is absent
 * leaves the value already there. A mistyped value throws out of from_json, whereas ParseUserInfo
 * turns such a failure into an empty result.
 */
#include "platform/account/Defines.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "network/http/HttpClient.h"

namespace Vantor::Framework::Account::Core::Defines {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

ordered_json TextValue(const Text& t) { return t ? ordered_json(*t) : ordered_json(nullptr); }

// Reads through double, which holds each 32-bit integer exactly, so 5 and 5.0 both give 5 while
// 5.5 and 2147483648 throw.
int32_t ReadInt(const json& v, const char* key) {
    if (!v.is_number()) throw engine::FormatException(std::string("\"") + key + "\" is not a number");
    const double d = v.get<double>();
    // The range test is written as a negation so that NaN, which fails both comparisons, is
    // rejected before the cast.
    if (!(d >= INT32_MIN && d <= INT32_MAX) || d != std::trunc(d))
        throw engine::FormatException(std::string("\"") + key + "\" is not a 32-bit integer");
    return int32_t(d);
}

// Tells three cases apart: a missing key keeps the old value, null clears it, and a string
// replaces it.
void ReadText(const json& j, const char* key, Text& out) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (it->is_null()) {
        out.reset();
    } else if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        throw engine::FormatException(std::string("\"") + key + "\" is not a text");
    }
}

void ReadIntKey(const json& j, const char* key, int32_t& out) {
    auto it = j.find(key);
    // Null counts as missing here, because a plain int32_t has no unset state to fall back to.
    if (it != j.end() && !it->is_null()) out = ReadInt(*it, key);
}

void RequireObject(const json& j) {
    if (!j.is_object()) throw engine::FormatException("record is not a JSON object");
}

ordered_json UserJson(const LoginUserInfo& v) {
    ordered_json j = ordered_json::object();
    j["userId"] = v.userId;
    j["name"] = TextValue(v.name);
    j["profile"] = TextValue(v.profile);
    j["token"] = TextValue(v.token);
    j["authType"] = v.authType;
    // An unset list is written as null and an empty one as [], so from_json can restore the
    // difference.
    j["login_auth_types"] = v.login_auth_types ? ordered_json(*v.login_auth_types) : ordered_json(nullptr);
    // The runtime type decides, so a BindUserInfo passed as its base still writes its status. The
    // BindUserInfo overload of to_json depends on this.
    if (auto bind = dynamic_cast<const BindUserInfo*>(&v)) j["thirdStatus"] = bind->thirdStatus;
    return j;
}

ordered_json ThirdJson(const ThirdBindInfo& v) {
    return ordered_json{{"id", TextValue(v.id)},          {"name", TextValue(v.name)},
                        {"authType", v.authType},         {"email", TextValue(v.email)},
                        {"credential", TextValue(v.credential)}, {"picture", TextValue(v.picture)},
                        {"gameCenter", TextValue(v.gameCenter)}, {"ext", TextValue(v.ext)}};
}

std::string Dump(const ordered_json& j) { return j.dump(-1, ' ', /*ensure_ascii=*/true); }

}  // namespace

// Goes through text to get from ordered_json to json, whose default object type sorts its keys.
// Callers that need declaration order must use ToJsonText. A string that is not valid UTF-8 makes
// dump throw.
void to_json(json& j, const LoginUserInfo& v) { j = json::parse(Dump(UserJson(v))); }

void from_json(const json& j, LoginUserInfo& v) {
    RequireObject(j);
    ReadIntKey(j, "userId", v.userId);
    ReadText(j, "name", v.name);
    ReadText(j, "profile", v.profile);
    ReadText(j, "token", v.token);
    ReadIntKey(j, "authType", v.authType);
    if (auto it = j.find("login_auth_types"); it != j.end()) {
        if (it->is_null()) {
            v.login_auth_types.reset();
        } else if (it->is_array()) {
            // The list is filled aside, so a bad element leaves the old list in place, though
            // fields read before it have already changed.
            std::vector<int32_t> list;
            list.reserve(it->size());
            for (const auto& e : *it) list.push_back(ReadInt(e, "login_auth_types"));
            v.login_auth_types = std::move(list);
        } else {
            throw engine::FormatException("\"login_auth_types\" is not a list");
        }
    }
}

void to_json(json& j, const BindUserInfo& v) { to_json(j, static_cast<const LoginUserInfo&>(v)); }
void from_json(const json& j, BindUserInfo& v) {
    // The base reader also checks that the value is an object, so no second check is needed here.
    from_json(j, static_cast<LoginUserInfo&>(v));
    ReadIntKey(j, "thirdStatus", v.thirdStatus);
}

void to_json(json& j, const ThirdBindInfo& v) { j = json::parse(Dump(ThirdJson(v))); }
void from_json(const json& j, ThirdBindInfo& v) {
    RequireObject(j);
    ReadText(j, "id", v.id);
    ReadText(j, "name", v.name);
    ReadIntKey(j, "authType", v.authType);
    ReadText(j, "email", v.email);
    ReadText(j, "credential", v.credential);
    ReadText(j, "picture", v.picture);
    ReadText(j, "gameCenter", v.gameCenter);
    ReadText(j, "ext", v.ext);
}

void to_json(json& j, const VantorLoginInfo& v) { j = json{{"email", json(TextValue(v.email))}, {"code", json(TextValue(v.code))}}; }
void from_json(const json& j, VantorLoginInfo& v) {
    RequireObject(j);
    ReadText(j, "email", v.email);
    ReadText(j, "code", v.code);
}
void to_json(json& j, const VantorBindInfo& v) { j = json{{"token", json(TextValue(v.token))}}; }
void from_json(const json& j, VantorBindInfo& v) {
    RequireObject(j);
    ReadText(j, "token", v.token);
}

std::string ToJsonText(const LoginUserInfo& v) { return Dump(UserJson(v)); }
std::string ToJsonText(const ThirdBindInfo& v) { return Dump(ThirdJson(v)); }
std::string ToJsonText(const VantorLoginInfo& v) {
    return Dump(ordered_json{{"email", TextValue(v.email)}, {"code", TextValue(v.code)}});
}

// The text {} is accepted and gives a record with its defaults, userId 0 and authType Guest. A
// "thirdStatus" key is ignored, since the record built here is the base type.
std::optional<LoginUserInfo> ParseUserInfo(const std::string& text) {
    try {
        json j = Network::Http::Core::ParseJsonBounded(text);
        if (!j.is_object()) return std::nullopt;
        LoginUserInfo v;
        from_json(j, v);
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace Vantor::Framework::Account::Core::Defines
