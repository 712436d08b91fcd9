/*
 * Builds the mailbox widgets in code and runs the list page and the reading panel over the records
 * in the player's mail dictionary. A row click goes through the adapter's onItemClick to OpenMail,
 * which fills the panel and hides the list; closing the panel calls back into Init, which
 * refreshes the list. Buttons send requests and leave the records alone. When the dictionary
 * changes, the dialog refreshes the list and then the panel. Init must set the click handler
 * before the rows are filled, because each row copies it.
 */
#include "game/mail/ui/MailBoxDialog.h"

#include <algorithm>

#include "data/observables/ObservableDictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/animals/AnimalCard.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/mail/MailRequests.h"
#include "game/mail/MailStore.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "protocol/model/ItemKey.h"

using Core::Model::Mail::MailData;
using Core::Model::Mail::MailTxtModel;
using engine::GameObject;
using engine::Localization;

namespace {

constexpr int64_t kDay = 24 * 3600;

template <class T>
T* Child(engine::Transform* parent, const std::string& name) {
    return GameObject::Create(name, parent)->AddComponent<T>();
}
GameObject* Node(engine::Transform* parent, const std::string& name) { return GameObject::Create(name, parent); }

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}
// The group's object stays active: alpha hides it, and the other two flags keep an invisible page
// from taking input.
void SetGroup(const engine::Ref<engine::ui::CanvasGroup>& group, bool shown) {
    if (!group) return;
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

// A new mail without rewards does not count as unclaimed.
bool Unclaimed(const MailData& mail) { return mail.Status == MailStore::kStatusNew && mail.HasReward(); }

auto& StoreMails() { return GameData::User().mailData->MailDataDic; }

}  // namespace

// ---- texts

std::shared_ptr<MailTxtModel> MailTexts::Model(const MailData& mail) {
    // Find yields a pointer to the stored shared_ptr, so both the entry and the model in it are
    // tested; a null model falls through to the next choice. The result is never null, which lets
    // callers dereference it unchecked.
    if (auto* found = mail.Contents.Find(Localization::CurrentLanguage()); found && *found) return *found;
    if (auto* en = mail.Contents.Find(std::string("en")); en && *en) return *en;
    return std::make_shared<MailTxtModel>();
}

namespace {
// Only a ModelMail carries localisation keys; for other types the text is returned as it came and
// the values are ignored.
std::string Text(const MailData& mail, const std::string& text, const std::vector<std::string>& values) {
    if (mail.MailType != static_cast<int32_t>(MailType::ModelMail)) return text;
    if (values.empty()) return Localization::Get(text);
    return Localization::FormatWithTexts(text, values);
}
}  // namespace

std::string MailTexts::GetTitle(const MailData& mail, const MailTxtModel& model) {
    return Text(mail, model.Title, model.TitleValue);
}

std::string MailTexts::GetContent(const MailData& mail, const MailTxtModel& model) {
    return Text(mail, model.Content, model.ContentValue);
}

int64_t MailTexts::ExpireDays(int64_t expireTs, int64_t now) {
    int64_t days = TimeKit::CalculateDays(expireTs, now);
    // A day count of 0 with the expiry still ahead becomes 1, so the row keeps its label on the
    // last day; an expiry equal to now stays 0 and hides it.
    if (days == 0) days = expireTs > now ? 1 : 0;
    return days;
}

std::string MailTexts::SendTimeText(int64_t sendTs, int64_t now) {
    // Whole days win over hours: 90000 seconds gives 1 day, 7200 gives 2 hours. With no whole day,
    // anything below 3601 seconds shows 1 hour, so a fresh mail never reads 0 hours.
    const int64_t elapsed = now - sendTs;
    const int64_t days = elapsed / kDay;
    if (days != 0) return Localization::Format("label_ui_chat_day", days);
    return Localization::Format("label_ui_chat_hour", elapsed < 3601 ? int64_t{1} : elapsed / 3600);
}

// ---- reward item

void MailRewardItem::Setup(const public_::Item& reward) {
    // Slots are pooled, so one that last held an animal may now get an ordinary item; both
    // displays are therefore switched on every call and stale animal values are reset.
    item = reward;
    const bool animal = reward.type() == 2;
    SetShown(animalInfo, animal);
    if (normalInfo) normalInfo->GetGameObject()->SetActive(!animal);
    if (animal) {
        animalModel = protocol::ItemKeyOf(reward);
        animalStar = reward.lv();
        ShowAnimalCard(animalInfo.Get(), animalModel, animalStar);
    } else {
        animalModel = animalStar = 0;
        if (normalInfo) normalInfo->SetItem(reward);
    }
}

MailRewardItem* MailRewardItem::Create(engine::Transform* parent) {
    auto* go = Node(parent, "MailRewardItem");
    auto* item = go->AddComponent<MailRewardItem>();
    item->normalInfo = engine::Ref<RewardDisplayItem>(RewardDisplayItem::Build(go->GetTransform(), "normalInfo"));
    item->normalInfo->countDisplayMode = CountTextMode::MulNoFormat;
    item->animalInfo = CreateAnimalCard(go->GetTransform(), "animalInfo");
    return item;
}

// ---- row

void MailItem::Setup(std::shared_ptr<MailData> data, std::function<void(const std::shared_ptr<MailData>&)> onClick) {
    // Stored before the null test, so a row given no mail also forgets its former one and
    // OnClickEvent ignores clicks on it.
    mail = std::move(data);
    clickAction = std::move(onClick);
    if (!mail) return;
    const auto model = MailTexts::Model(*mail);
    SetText(titleText, MailTexts::GetTitle(*mail, *model));
    // The reward area and the dot follow the unclaimed reward, while the picture below follows the
    // status alone: a new mail without rewards gets the new picture but no dot.
    const bool unclaimed = Unclaimed(*mail);
    SetShown(rewardContainer, unclaimed);
    SetShown(redDot, unclaimed);
    SetShown(claimedObj, mail->Status == MailStore::kStatusRead);
    if (mailImg) {
        const size_t index = mail->Status == MailStore::kStatusNew ? 0 : 1;
        if (index < mailSprites.size()) {
            mailImg->sprite = mailSprites[index];
            mailImg->SetNativeSize();
        }
    }
    const int64_t now = TimeKit::GetServerTime();
    const int64_t days = MailTexts::ExpireDays(mail->ExpireTs, now);
    if (expireTimeText) {
        expireTimeText->GetGameObject()->SetActive(days > 0);
        if (days > 0) expireTimeText->text = Localization::Format("label_mail_expire", days);
    }
    SetText(sendTimeText, MailTexts::SendTimeText(mail->SendTs, now));
}

void MailItem::OnClickEvent() {
    if (clickAction && mail) clickAction(mail);
}

MailItem* MailItem::Create(engine::Transform* parent) {
    auto* go = Node(parent, "MailItem");
    auto* row = go->AddComponent<MailItem>();
    auto* t = go->GetTransform();
    row->button = go->AddComponent<engine::ui::Button>();
    // Bound once at creation; later Setup calls merely swap the mail and the action, so reusing a
    // row adds no second handler.
    row->button->onClick += engine::Delegate<void()>(row, &MailItem::OnClickEvent);
    row->mailImg = Child<engine::ui::Image>(t, "mailImg");
    row->titleText = Child<engine::ui::Text>(t, "titleText");
    row->expireTimeText = Child<engine::ui::Text>(t, "expireTimeText");
    row->sendTimeText = Child<engine::ui::Text>(t, "sendTimeText");
    row->rewardContainer = Node(t, "rewardContainer");
    row->claimedObj = Node(t, "claimedObj");
    row->redDot = Node(t, "redDot");
    // The order matters: Setup takes index 0 for a new mail and 1 for any other status.
    for (const char* name : {"mail_new", "mail_claimed"}) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = name;
        sprite->size = {96, 96};
        row->mailSprites.push_back(sprite);
    }
    return row;
}

// ---- adapter

void MailBoxAdapter::SetItems(std::vector<std::shared_ptr<MailData>> items) {
    items_ = std::move(items);
    engine::Transform* parent = content ? content->GetTransform() : GetGameObject()->GetTransform();
    // Rows whose object was destroyed are dropped first, so the loop below creates replacements
    // and every entry can be dereferenced.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const auto& r) { return !r; }), rows_.end());
    while (rows_.size() < items_.size()) rows_.emplace_back(MailItem::Create(parent));
    // With 5 rows and 3 items, rows 0 to 2 are filled and rows 3 and 4 are hidden for later use.
    for (size_t i = 0; i < rows_.size(); ++i) {
        const bool used = i < items_.size();
        rows_[i]->GetGameObject()->SetActive(used);
        if (used) rows_[i]->Setup(items_[i], onItemClick);
    }
}

std::vector<MailItem*> MailBoxAdapter::Rows() const {
    std::vector<MailItem*> out;
    for (size_t i = 0; i < rows_.size() && i < items_.size(); ++i)
        if (rows_[i]) out.push_back(rows_[i].Get());
    return out;
}

// ---- reading panel

void MailContentPanel::Show(MailContentData data) {
    data_ = std::move(data);
    GetGameObject()->SetActive(true);
    mail_ = data_.Mail;
    model_ = mail_ ? MailTexts::Model(*mail_) : nullptr;
    Refresh();
    AutoRead();
}

void MailContentPanel::AutoRead() {
    // Opening a new NotifyMail sends its claim without a click; other types wait for the confirm
    // button.
    if (!mail_ || mail_->Status != MailStore::kStatusNew ||
        mail_->MailType != static_cast<int32_t>(MailType::NotifyMail))
        return;
    // OnStoreChanged runs this again on store changes. For mail 7 at status 0 the first call
    // stores 7 and 0 and sends; a repeat before the server's update matches both and sends
    // nothing.
    if (autoReadId_ == mail_->Id && autoReadStatus_ == mail_->Status) return;
    autoReadId_ = mail_->Id;
    autoReadStatus_ = mail_->Status;
    MailRequests::Claim(*mail_);
}

void MailContentPanel::Refresh() {
    if (!mail_) return;
    if (!model_) model_ = MailTexts::Model(*mail_);
    SetText(titleText, MailTexts::GetTitle(*mail_, *model_));
    SetText(contentText, MailTexts::GetContent(*mail_, *model_));
    const bool hasReward = mail_->HasReward();
    SetShown(rewardView, hasReward);
    if (hasReward) {
        engine::Transform* parent = rewardContentRect ? rewardContentRect->GetTransform() : GetGameObject()->GetTransform();
        // The pool is reused like the list's rows: with 4 slots and 2 rewards, slots 2 and 3 are
        // switched off.
        pool_.erase(std::remove_if(pool_.begin(), pool_.end(), [](const auto& r) { return !r; }), pool_.end());
        while (pool_.size() < mail_->RewardList.size()) pool_.emplace_back(MailRewardItem::Create(parent));
        for (size_t i = 0; i < pool_.size(); ++i) {
            const bool used = i < mail_->RewardList.size();
            pool_[i]->GetGameObject()->SetActive(used);
            if (used) pool_[i]->Setup(mail_->RewardList[i]);
        }
    }
    const bool claimed = mail_->Status == MailStore::kStatusRead;
    SetShown(claimedGo, claimed);
    if (!rewardConfigs.empty()) {
        // The min falls back to the sole entry when just one look is set. The empty test above is
        // needed because size() - 1 would wrap round for an empty vector.
        const auto& config = rewardConfigs[std::min<size_t>(claimed ? 1 : 0, rewardConfigs.size() - 1)];
        if (rewardBtnImage) rewardBtnImage->sprite = config.bg;
        if (rewardBtnText) rewardBtnText->color = config.color;
    }
    if (rewardBtn) rewardBtn->interactable = !claimed;
    // The caption uses the same test as OnConfirmBtnClick, so it offers collecting exactly when
    // the click would send a claim.
    SetText(confirmBtnText, Unclaimed(*mail_) ? Localization::Get("label_mail_collect") : Localization::Get("Confirm"));
}

void MailContentPanel::OnStoreChanged() {
    if (!GetGameObject()->ActiveSelf() || !mail_) return;
    const uint64_t id = mail_->Id;
    // Looked up by id because a sync or an update puts a new object in the dictionary; the held
    // pointer would keep showing the old status.
    auto* found = StoreMails().Find(id);
    if (!found || !*found) {
        // The texts stay on screen, but without a mail the confirm button just closes the panel.
        mail_.reset();
        return;
    }
    mail_ = *found;
    model_ = MailTexts::Model(*mail_);
    Refresh();
    AutoRead();
}

void MailContentPanel::OnConfirmBtnClick() {
    if (mail_ && Unclaimed(*mail_)) MailRequests::Claim(*mail_);
    Close();
}

void MailContentPanel::Close() {
    // The panel hides even when no OnClose was given; with the one from OpenMail, the list page
    // returns through Init.
    GetGameObject()->SetActive(false);
    if (data_.OnClose) data_.OnClose();
}

std::vector<MailRewardItem*> MailContentPanel::Rewards() const {
    std::vector<MailRewardItem*> out;
    for (const auto& r : pool_)
        if (r && r->GetGameObject()->ActiveSelf()) out.push_back(r.Get());
    return out;
}

// ---- dialog


MailBoxDialog* MailBoxDialog::Build(GameObject* root) {
    auto* dialog = root->AddComponent<MailBoxDialog>();
    auto* t = root->GetTransform();
    dialog->noMessageView = Child<engine::ui::CanvasGroup>(t, "noMessageView");
    dialog->messageView = Child<engine::ui::CanvasGroup>(t, "messageView");
    auto* list = Node(dialog->messageView->GetGameObject()->GetTransform(), "mailUIRoot");
    dialog->mailUIRoot = list;
    dialog->adapter = Child<MailBoxAdapter>(list->GetTransform(), "adapter");
    dialog->adapter->content = Node(dialog->adapter->GetGameObject()->GetTransform(), "content");
    dialog->collectAllBtn = Child<engine::ui::Button>(list->GetTransform(), "collectAllBtn");
    dialog->collectAllBtn->onClick += engine::Delegate<void()>(dialog, &MailBoxDialog::OnCollectAllClick);
    dialog->deleteAllReadBtn = Child<engine::ui::Button>(list->GetTransform(), "deleteAllReadBtn");
    dialog->deleteAllReadBtn->onClick += engine::Delegate<void()>(dialog, &MailBoxDialog::OnDeleteAllReadClick);

    // A child of the root beside the message view, so hiding mailUIRoot leaves the panel on
    // screen.
    auto* panelGo = Node(t, "mailContentPanel");
    auto* panel = panelGo->AddComponent<MailContentPanel>();
    auto* p = panelGo->GetTransform();
    panel->titleText = Child<engine::ui::Text>(p, "titleText");
    panel->contentText = Child<engine::ui::Text>(p, "contentText");
    panel->rewardView = Node(p, "rewardView");
    panel->rewardContentRect = Node(panel->rewardView->GetTransform(), "rewardContentRect");
    panel->claimedGo = Node(p, "claimedGo");
    panel->rewardBtn = Child<engine::ui::Button>(p, "rewardBtn");
    panel->rewardBtnImage = panel->rewardBtn->GetGameObject()->AddComponent<engine::ui::Image>();
    panel->rewardBtnText = Child<engine::ui::Text>(panel->rewardBtn->GetGameObject()->GetTransform(), "rewardBtnText");
    panel->confirmBtn = Child<engine::ui::Button>(p, "confirmBtn");
    panel->confirmBtnText = Child<engine::ui::Text>(panel->confirmBtn->GetGameObject()->GetTransform(), "confirmBtnText");
    panel->confirmBtn->onClick += engine::Delegate<void()>(panel, &MailContentPanel::OnConfirmBtnClick);
    // Refresh reads index 0 as unclaimed and 1 as claimed, so the yellow entry must stay first.
    for (const char* name : {"btn_yellow", "btn_grey"}) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = name;
        panel->rewardConfigs.push_back({sprite, engine::Color{1, 1, 1, 1}});
    }
    // Starts hidden, so store changes pass the panel by until OpenMail shows it.
    panelGo->SetActive(false);
    dialog->mailContentPanel = panel;
    return dialog;
}

void MailBoxDialog::Awake() {
    auto& router = GameMessageRouter::Instance();
    // Without an initialised router nothing is subscribed and the id stays 0, which OnDestroy
    // takes as nothing to undo. The callback holds a Ref, so a message arriving after the dialog
    // is gone is dropped.
    if (router.Initialized())
        claimSubscription_ = router.Subscribe("mail.claim", [self = engine::Ref<MailBoxDialog>(this)](const auto& m) {
            if (self) self->OnClaimResult(m);
        });
    StoreMails().ViewRegister(engine::Delegate<void()>(this, &MailBoxDialog::OnStoreChanged), this);
    subscribed_ = true;
}

void MailBoxDialog::OnDestroy() {
    if (claimSubscription_) GameMessageRouter::Instance().Unsubscribe("mail.claim", claimSubscription_);
    claimSubscription_ = 0;
    if (subscribed_) StoreMails().ViewUnRegister(engine::Delegate<void()>(this, &MailBoxDialog::OnStoreChanged));
    subscribed_ = false;
}

void MailBoxDialog::Show() { Init(); }

// Runs on opening and again whenever the panel closes, so each step here must bear repetition.
void MailBoxDialog::Init() {
    SetShown(mailUIRoot, true);
    if (mailContentPanel) mailContentPanel->GetGameObject()->SetActive(false);
    if (adapter) adapter->onItemClick = [this](const std::shared_ptr<MailData>& mail) { OpenMail(mail); };
    RefreshList();
}

void MailBoxDialog::RefreshList() {
    auto mails = MailStore::GetVisibleMails();
    // Exactly one of the two pages shows. Emptiness is read before the list is moved into the
    // adapter.
    SetGroup(noMessageView, mails.empty());
    SetGroup(messageView, !mails.empty());
    if (adapter) adapter->SetItems(std::move(mails));
}

void MailBoxDialog::OpenMail(const std::shared_ptr<MailData>& mail) {
    if (!mailContentPanel) return;
    mailContentPanel->Show({mail, [this] { Init(); }});
    SetShown(mailUIRoot, false);
}

void MailBoxDialog::OnStoreChanged() {
    RefreshList();
    if (mailContentPanel) mailContentPanel->OnStoreChanged();
}

void MailBoxDialog::OnCollectAllClick() {
    const auto& items = adapter ? adapter->Items() : std::vector<std::shared_ptr<MailData>>{};
    // Tests the status alone, so new mails without rewards also lead to ClaimAll; an empty list or
    // a missing adapter gives the tip.
    const bool any = std::any_of(items.begin(), items.end(), [](const auto& m) { return m && m->Status == MailStore::kStatusNew; });
    if (any)
        MailRequests::ClaimAll();
    else
        TipManager::ShowTip(Localization::Get("label_mail_no_reward"));
}

void MailBoxDialog::OnDeleteAllReadClick() {
    const auto& items = adapter ? adapter->Items() : std::vector<std::shared_ptr<MailData>>{};
    // Looks at the listed mails, so a read mail that has already expired from the list does not
    // count.
    const bool any = std::any_of(items.begin(), items.end(), [](const auto& m) { return m && m->Status == MailStore::kStatusRead; });
    if (!any) {
        TipManager::ShowTip(Localization::Get("label_mail_no_delete"));
        return;
    }
    CommonMsgContext context;
    context.Title = Localization::Get("label_loadingtip_tittle");
    context.Message = Localization::Get("label_confirm_delete_all");
    context.ConfirmText = Localization::Get("Confirm");
    context.CancelText = Localization::Get("Cancel");
    // Nothing is sent until the player confirms. The callback captures nothing, so it does not
    // depend on the mailbox still existing; rows go when the store drops their mails.
    context.OnConfirm = [] { MailRequests::Delete(); };
    CommonMsgDialog::ShowMessage(std::move(context));
}

void MailBoxDialog::OnAppBackButton() {
    // Back leaves one page at a time: from the panel to the list, and from the list out of the
    // dialog.
    if (!mailContentPanel || !mailContentPanel->GetGameObject()->ActiveSelf()) {
        Close();
        return;
    }
    mailContentPanel->Close();
    SetShown(mailUIRoot, true);
}

void MailBoxDialog::OnClaimResult(const ws_proto::GeneralMsgData& message) {
    if (message.errcode() > 1) return;  // refused: nothing was granted
    response::MailClaimResp resp;
    std::string error;
    if (!protocol::ParseLenient(resp, message.data(), &error)) {
        engine::Log::Error("mail: " + message.event() + " does not decode, ignored: " + error);
        return;
    }
    // An answer that granted no items opens no box.
    if (resp.items_size() == 0) return;
    // The reward box without animals or title.
    RewardPresenter::ShowRewardBox(RewardPresenter::Items(resp.items().begin(), resp.items().end()), RewardPresenter::Animals{}).Forget();
}
