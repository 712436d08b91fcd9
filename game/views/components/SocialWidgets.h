#pragma once
// Small widgets of the social rows: a player's name and online state, a clan's avatar.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}
namespace Com::Vantor::SocialSdk {
struct LocalUser;
}

// Shows a name text; SetUser shows the user's nickname.
class UserNameText : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> text;
    void SetUser(const Com::Vantor::SocialSdk::LocalUser& user);
    void SetName(const std::string& name);
    const std::string& ShownName() const { return name_; }

private:
    std::string name_;
};

// Shows a clan avatar reference.
class ClanAvatarFrame : public engine::Behaviour {
public:
    void SetFace(const std::string& face) { face_ = face; }
    const std::string& Face() const { return face_; }

private:
    std::string face_;
};

// Shows a user's online state; SetUserId picks the user.
class UserOnlineState : public engine::Behaviour {
public:
    void SetUserId(const std::string& userId) { userId_ = userId; }
    const std::string& UserId() const { return userId_; }

private:
    std::string userId_;
};
