#pragma once
// One conversation as a recycling list of rows of varying height, oldest at the top. Rows are
// measured once, in a hidden row, when their message is new to the list, its translation
// changed off screen, or the view was resized; other binds keep their size. New messages are
// appended, known ids replaced in place, older pages inserted at the top with the end edge kept.
// Models given before the list has started are kept and shown when it starts.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "game/chat/ChatItemData.h"
#include "game/chat/ui/ChatContent.h"
#include "ui/lists/OSAListBase.h"

namespace Com::Vantor::SocialSdk {
struct SocialTranslateData;
}

using ChatRowHolder = BaseViewHolder<ChatContent>;

class ChatList : public OSAListBase<ChatItemData, ChatRowHolder> {
public:
    int PageSize = 10;
    std::function<void()> OnLoadEarlier;
    std::shared_ptr<Com::Vantor::SocialSdk::MsgStruct> EarliestMessage;
    ChatItemOperate onItemOperate;
    // Called once when the list starts; the models given before follow what it adds.
    std::function<void()> OnStart;

    ChatList();

    void ResetData(const std::vector<ChatItemData>& items, bool keepEndEdge);
    void InsertItems(int index, const std::vector<ChatItemData>& items, bool keepEndEdge);
    void AddOrUpdate(const ChatItemData& item);
    // Removes the first item of that id; false when there is none.
    bool Remove(const std::string& clientMsgId);
    int LastVisibleIndex() const;
    bool Started() const { return Data != nullptr; }
    int Count() const { return static_cast<int>(Items().size()); }
    // The models, oldest first: the list's, or those waiting for its start.
    const std::vector<ChatItemData>& Items() const { return Data ? Data->List() : waiting_; }
    std::vector<ChatItemData>& Items() { return Data ? Data->List() : waiting_; }
    const ChatItemData* ItemAt(int index) const;
    int IndexOf(const std::string& clientMsgId) const;
    void OnPullReleased(float sign);
    void RefreshItem(const std::string& clientMsgId);
    void OnTranslated(const std::shared_ptr<Com::Vantor::SocialSdk::SocialTranslateData>& record);
    // A request that ended without a translation: its row leaves the loading look.
    void OnUntranslated(const std::string& clientMsgId);
    void ScrollToEnd();
    // The row showing that message, or null when it is not visible.
    ChatContent* VisibleRow(const std::string& clientMsgId) const;

    void MarkForMeasure(const ChatItemData& item);
    void MarkAllForMeasure(const std::vector<ChatItemData>& items);
    bool IsPendingMeasure(const std::string& clientMsgId) const {
        const bool* pending = messageIds_.Find(clientMsgId);
        return pending && *pending;
    }
    // Rows measured since the list was made.
    int MeasureCount() const { return measures_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnInitialized() override;
    void SetViewsHolderData(ChatRowHolder* holder, const ChatItemData& model) override;
    void PostRebuildLayoutDueToScrollViewSizeChange() override;
    int ItemKind(int itemIndex) const override;

private:
    void BindRow(ChatContent* row, const ChatItemData& model);
    // The hidden row the rows are measured on, made at the first measure.
    ChatContent* MeasuringRow();
    void PrefetchAhead(int index);

    // Marks the row of that message to be measured at its next bind.
    void MarkForMeasure(const std::string& clientMsgId);

    // The ids of the messages given to the list (an id no longer in it costs a search only), each
    // with whether its row waits to be measured; one copy of each id.
    engine::Dictionary<std::string, bool> messageIds_;
    int pendingMeasures_ = 0;
    std::vector<ChatItemData> waiting_;
    bool waitingEndEdge_ = false;  // the end edge kept when the waiting models are shown
    bool waitingToEnd_ = false;    // scrolled to the end once they are shown
    std::unique_ptr<ChatRowHolder> measureHolder_;
    ChatRefreshItem refresh_;
    int measures_ = 0;
    int lastBound_ = -1;  // the item bound last (PrefetchAhead)
};
