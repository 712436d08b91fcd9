#pragma once
// The player's profile: the rename and character requests (answered by the server's change of
// the player data), the sensitive-word test and mask of names and messages, and the legal links.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Core::Model::Social {
struct SensitiveWordsCfg;
}

class ProfileRequests {
public:
    // "user.update.name" with UserReq{nickname}.
    static void UpdateName(const std::string& nickname);
    // "user.update.character" with UserReq{gender, faceURL}.
    static void UpdateCharacter(int32_t gender, const std::string& faceUrl);
};

// Words of the sensitive-word table ("sensitive_words" of the configuration tables), matched
// literally and ignoring case. An empty table matches nothing.
class SensitiveWords {
public:
    // A table that replaces the configuration's (none: the configuration's again); setting it
    // drops the cached pattern.
    static void SetTable(std::shared_ptr<Core::Model::Social::SensitiveWordsCfg> table);
    static const std::string& Pattern();
    static bool Contains(std::string_view text);
    // Every match replaced by as many "*" as it has characters.
    static std::string Mask(std::string_view text);
};

class LegalLinks {
public:
    static void OpenPrivacyPolicy();
    static void OpenTermsOfService();
    // <color=#0076CF><link="address">text</link></color>
    static std::string MakeLink(std::string_view text, std::string_view address);
};
