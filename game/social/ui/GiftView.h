#pragma once
// The gift control of a friend row: hidden for the player and for strangers; shows whether
// today's gift to that friend can still be sent, and sends it. The server decides the gift; its
// counters' pushes redraw the control.
#include <string>

#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

namespace engine {
class GameObject;
}

class GiftView : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> sendGiftBtn;
    engine::Ref<engine::GameObject> canSend;
    engine::Ref<engine::GameObject> alreadySend;

    void SetUser(const std::string& userId);
    void Refresh(const std::string& userId);
    void ShowSent(bool sent);
    void OnSendGiftClick();
    const std::string& userId() const { return userId_; }

    void Awake() override;

private:
    std::string userId_;
};
