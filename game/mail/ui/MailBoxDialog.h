#pragma once
// The mail box app of the phone: the list page (rows of the visible mails, claim all, delete all
// read) and the reading panel of one mail with its rewards. Records belong to the mail store;
// status changes come only from the server (the store's change refreshes both pages), and the
// server's "mail.claim" answer opens the reward box with what it granted.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/core/Ref.h"
#include "game/phone/PhoneDialog.h"
#include "game/kit/ui/RewardConfig.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
namespace Core::Model::Mail {
struct MailData;
struct MailTxtModel;
}  // namespace Core::Model::Mail
class RewardDisplayItem;

enum class MailType : int32_t { None = 0, NotifyMail = 1, RewardMail = 2, ModelMail = 3 };

// Texts of a mail in the player's language.
struct MailTexts {
    // The current language's model, else "en", else an empty one.
    static std::shared_ptr<Core::Model::Mail::MailTxtModel> Model(const Core::Model::Mail::MailData& mail);
    static std::string GetTitle(const Core::Model::Mail::MailData& mail, const Core::Model::Mail::MailTxtModel& model);
    static std::string GetContent(const Core::Model::Mail::MailData& mail, const Core::Model::Mail::MailTxtModel& model);
    // Days shown for the expiry (0: hidden) and hours or days since sending, as localised texts.
    static int64_t ExpireDays(int64_t expireTs, int64_t now);
    static std::string SendTimeText(int64_t sendTs, int64_t now);
};

// One reward of the reading panel: an animal card for animals (type 2), else the item display.
class MailRewardItem : public engine::Behaviour {
public:
    engine::Ref<RewardDisplayItem> normalInfo;
    engine::Ref<engine::GameObject> animalInfo;  // the animal card
    // The animal card's model: id 0, the item's level as star, the item's key as model.
    int32_t animalModel = 0;
    int32_t animalStar = 0;
    public_::Item item;

    void Setup(const public_::Item& reward);
    static MailRewardItem* Create(engine::Transform* parent);
};

class MailItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> mailImg;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> expireTimeText;
    engine::Ref<engine::ui::Text> sendTimeText;
    std::vector<std::shared_ptr<engine::ui::Sprite>> mailSprites;  // new, claimed
    engine::Ref<engine::GameObject> rewardContainer;
    engine::Ref<engine::GameObject> claimedObj;
    engine::Ref<engine::GameObject> redDot;
    engine::Ref<engine::ui::Button> button;
    std::function<void(const std::shared_ptr<Core::Model::Mail::MailData>&)> clickAction;
    std::shared_ptr<Core::Model::Mail::MailData> mail;

    void Setup(std::shared_ptr<Core::Model::Mail::MailData> data,
               std::function<void(const std::shared_ptr<Core::Model::Mail::MailData>&)> onClick);
    void OnClickEvent();
    static MailItem* Create(engine::Transform* parent);
};

// Rows of the mail list, reused; rows beyond the list are hidden.
class MailBoxAdapter : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> content;
    std::function<void(const std::shared_ptr<Core::Model::Mail::MailData>&)> onItemClick;

    void SetItems(std::vector<std::shared_ptr<Core::Model::Mail::MailData>> items);
    const std::vector<std::shared_ptr<Core::Model::Mail::MailData>>& Items() const { return items_; }
    // The shown rows, in list order.
    std::vector<MailItem*> Rows() const;

private:
    std::vector<std::shared_ptr<Core::Model::Mail::MailData>> items_;
    std::vector<engine::Ref<MailItem>> rows_;
};

struct MailContentData {
    std::shared_ptr<Core::Model::Mail::MailData> Mail;
    std::function<void()> OnClose;
};


class MailContentPanel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> confirmBtnText;
    engine::Ref<engine::ui::Text> titleText;
    engine::Ref<engine::ui::Text> contentText;
    engine::Ref<engine::GameObject> rewardView;
    engine::Ref<engine::GameObject> claimedGo;
    engine::Ref<engine::GameObject> rewardContentRect;
    std::vector<RewardConfig> rewardConfigs;  // unclaimed, claimed
    engine::Ref<engine::ui::Image> rewardBtnImage;
    engine::Ref<engine::ui::Text> rewardBtnText;
    engine::Ref<engine::ui::Button> rewardBtn;
    engine::Ref<engine::ui::Button> confirmBtn;

    void Show(MailContentData data);
    void Close();
    void OnConfirmBtnClick();
    // The store changed: the shown mail's record again (or none when it is gone).
    void OnStoreChanged();
    const std::shared_ptr<Core::Model::Mail::MailData>& Mail() const { return mail_; }
    std::vector<MailRewardItem*> Rewards() const;

private:
    void Refresh();
    void AutoRead();

    std::shared_ptr<Core::Model::Mail::MailData> mail_;
    std::shared_ptr<Core::Model::Mail::MailTxtModel> model_;
    std::vector<engine::Ref<MailRewardItem>> pool_;
    MailContentData data_;
    // The mail whose automatic read was sent, with the status it had: one claim per mail until
    // its status changes.
    uint64_t autoReadId_ = 0;
    int32_t autoReadStatus_ = -1;
};

class MailBoxDialog : public PhoneDialog {
public:
    engine::Ref<engine::ui::CanvasGroup> noMessageView;
    engine::Ref<engine::ui::CanvasGroup> messageView;
    engine::Ref<engine::GameObject> mailUIRoot;
    engine::Ref<MailContentPanel> mailContentPanel;
    engine::Ref<MailBoxAdapter> adapter;
    engine::Ref<engine::ui::Button> collectAllBtn;
    engine::Ref<engine::ui::Button> deleteAllReadBtn;

    // The dialog's widget tree, wired; `root` is its object (a recipe of the "MailBoxDialog" template).
    static MailBoxDialog* Build(engine::GameObject* root);

    void Init();
    void OnCollectAllClick();
    void OnDeleteAllReadClick();
    void OnAppBackButton() override;
    void OnClaimResult(const ws_proto::GeneralMsgData& message);

    void Awake() override;
    void OnDestroy() override;

protected:
    void Show() override;

private:
    void RefreshList();
    void OpenMail(const std::shared_ptr<Core::Model::Mail::MailData>& mail);
    void OnStoreChanged();

    uint64_t claimSubscription_ = 0;
    bool subscribed_ = false;
};
