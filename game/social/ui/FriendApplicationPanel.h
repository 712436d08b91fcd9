#pragma once
// The friend applications dialog's list: the unhandled requests in store order, accept or reject
// one (the row leaves at once) or all, kept current while open; the friend counter against the
// limit; "friend.response" errors 1014 and 1013 toast.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/core/Ref.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/social/ApplicationPlayerViewModel.h"
#include "game/social/ui/PlayerView.h"
#include "social/friend/Friend.h"
#include "social/protocol/SocialProto.h"

namespace engine::ui {
class Text;
}

// A pending application: the applicant's player row, accept (1) and reject (-1).
class ApplicationPlayerView : public WrappedEngineBehaviour {
public:
    engine::Ref<PlayerView> playerView;

    // A row under `root` with its embedded player row (name and online state).
    static ApplicationPlayerView* Build(engine::GameObject& root);
    void Bind(const ApplicationPlayerViewModel& model, std::function<void(int32_t result)> onHandle);
    void OnClickAccept() { Handle(1); }
    void OnClickReject() { Handle(-1); }
    const ApplicationPlayerViewModel& Model() const { return model_; }
    const PlayerView::LocalUser& User() const;

private:
    void Handle(int32_t result);
    ApplicationPlayerViewModel model_;
    std::function<void(int32_t)> onHandle_;
};

class FriendApplicationPanel : public WrappedEngineBehaviour {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> numText;
    engine::Ref<engine::GameObject> empty;

    ~FriendApplicationPanel() override;
    void Init(std::shared_ptr<Com::Vantor::SocialSdk::Friend> friendService);
    void OnAcceptAllClick() { HandleAll(1); }
    void OnRejectAllClick() { HandleAll(-1); }
    void OnApplicationAdded(const Com::Vantor::SocialSdk::LocalFriendRequest& request);
    void OnApplicationDeleted(const Com::Vantor::SocialSdk::LocalFriendRequest& request);
    static void OnFriendResponse(const social_sdk_ws::GeneralMsgData* message);
    void RefreshCount();
    // The active rows in order.
    std::vector<ApplicationPlayerView*> ActiveItems() const;

    static FriendApplicationPanel* Build(engine::GameObject& root);

private:
    ApplicationPlayerView* AddItem();
    void ReleaseItem(ApplicationPlayerView* row);
    void Bind(ApplicationPlayerView* row, const Com::Vantor::SocialSdk::LocalFriendRequest& request);
    void HandleAll(int32_t result);
    ApplicationPlayerView* FindView(const std::string& userId) const;
    void Unsubscribe();

    std::shared_ptr<Com::Vantor::SocialSdk::Friend> friend_;
    std::vector<engine::Ref<ApplicationPlayerView>> pool_;  // active first
    size_t active_ = 0;
    bool subscribed_ = false;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalFriendRequest&)> added_, deleted_;
    engine::Delegate<void(const Com::Vantor::SocialSdk::LocalFriend&)> friendsChanged_;
    engine::Delegate<void(const social_sdk_ws::GeneralMsgData&)> onMessage_;
};
