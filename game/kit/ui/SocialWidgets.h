#pragma once
// Small widgets of the social rows: a player's name and online state, a clan's avatar.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace engine::ui {
class CanvasGroup;
class Text;
struct Sprite;
}  // namespace engine::ui
namespace Com::Vantor::EngineBase {
class WebImage;
}
namespace Com::Vantor::SocialSdk {
struct LocalUser;
struct UserStateData;
class UserStateListener;
enum class UserStateType : int32_t;
}  // namespace Com::Vantor::SocialSdk

// A player's display name; without a record, "Player_" + the id.
class UserNameText : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nameText;

    const std::string& UserId() const { return userId_; }
    const std::shared_ptr<const Com::Vantor::SocialSdk::LocalUser>& User() const { return user_; }
    // The text last written.
    const std::string& ShownName() const { return name_; }

    void SetUser(const Com::Vantor::SocialSdk::LocalUser& user);
    void Refresh();
    void ShowFallbackName();
    // Shows a name without a record; the user id and record stay.
    void SetName(const std::string& name);

private:
    void Show(const std::string& name);
    std::string userId_;
    std::shared_ptr<const Com::Vantor::SocialSdk::LocalUser> user_;
    std::string name_;
};

// A clan's avatar picture from its web address; the default picture while loading or without one.
class ClanAvatarFrame : public engine::Behaviour {
public:
    engine::Ref<Com::Vantor::EngineBase::WebImage> headImg;
    std::shared_ptr<engine::ui::Sprite> defaultSprite;

    void SetAvatar(const std::string& url);
    // The address last handed in.
    const std::string& Face() const { return face_; }

private:
    std::string face_;
};

// Whether a player is online; follows the user state service's changes while shown.
class UserOnlineState : public WrappedEngineBehaviour {
public:
    using StateData = Com::Vantor::SocialSdk::UserStateData;
    using State = Com::Vantor::SocialSdk::UserStateType;

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> online;
    engine::Ref<engine::GameObject> offline;

    const std::string& UserId() const { return userId_; }
    State StateType() const { return state_; }
    void SetUserId(const std::string& userId);
    void Refresh();
    void OnUserStateChanged(const std::string& userId, const std::shared_ptr<StateData>& data);

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetStateType(State state) { state_ = state; }
    std::string userId_;
    State state_ = State(-1);
    // The listener subscribed to while shown.
    std::shared_ptr<Com::Vantor::SocialSdk::UserStateListener> listener_;
};
