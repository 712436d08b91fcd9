#pragma once
// Records published on the social message dispatcher, and the small records beside them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "social/user/LocalUser.h"

namespace Com::Vantor::SocialSdk {

class EventUserInfoUpdate {
public:
    // Holds the list itself, not a copy.
    explicit EventUserInfoUpdate(std::shared_ptr<std::vector<LocalUser>> users) : LocalUser_(std::move(users)) {}
    explicit EventUserInfoUpdate(LocalUser user)
        : LocalUser_(std::make_shared<std::vector<LocalUser>>(std::vector<LocalUser>{std::move(user)})) {}

    const std::shared_ptr<std::vector<LocalUser>>& LocalUsers() const { return LocalUser_; }
    // The first user with the id, exact text.
    std::optional<LocalUser> TryGetLocalUser(const std::string& userId) const {
        if (LocalUser_)
            for (const auto& u : *LocalUser_)
                if (u.UserID == userId) return u;
        return std::nullopt;
    }

private:
    std::shared_ptr<std::vector<LocalUser>> LocalUser_;
};

class EventCampModify {
public:
    explicit EventCampModify(int32_t camp) : Camp(camp) {}
    int32_t Camp;
};

struct GroupJson {
    std::string group;
};

}  // namespace Com::Vantor::SocialSdk
