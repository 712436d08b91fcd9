/*
 * Holds one private chat exchange through the real dialog: shows it, sends a line, waits for the
 * line to be listed, then waits for a row from the peer below it. Both waits poll the list and
 * call the frame callback between looks, so the caller's frames are what move the chat forward.
 * The outcome goes into the report, with progress printed along the way.
 */
#include "sandbox/social/ChatConversationRoad.h"

#include <chrono>
#include <memory>

#include "engine/core/Template.h"
#include "game/chat/ChatItemData.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/chat/ui/ChatField.h"
#include "game/chat/ui/ChatList.h"
#include "social/chat/MsgStruct.h"
#include "social/controller/SocialHelper.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {
namespace kit = Com::Vantor::SocialSdk;

std::string Joined(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += (out.empty() ? "" : " | ") + r;
    return out;
}
// The newest message of the player in the list.
const ChatItemData* LastOwn(const ChatList& list) {
    // Walks from the end, so the first own row met is the newest; rows without a message are
    // passed over.
    for (int i = list.Count() - 1; i >= 0; --i) {
        const ChatItemData* item = list.ItemAt(i);
        if (item && item->Message && kit::SocialHelper::IsSelf(item->Message->SendID)) return item;
    }
    return nullptr;
}
}  // namespace

ChatConversationRoad::ChatConversationRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

void ChatConversationRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

ChatConversationRoad::Report ChatConversationRoad::Talk(const std::string& peerId, const std::string& line, double seconds,
                                                        ChatDialog* dialog) {
    Report report;
    auto context = std::make_shared<ChatDialogContext>();
    context->Tab = ChatTab::PrivateChat;
    context->TargetId = peerId;
    // A dialog passed in by the caller is left open at the end; one shown here is closed again.
    const bool opened = dialog == nullptr;
    if (opened) {
        if (!engine::Template::IsRegistered("Dialog/ChatDialog")) ChatDialog::RegisterTemplate();
        dialog = DialogUtil::ShowDialog<ChatDialog>(context);
    } else {
        dialog->ShowWithContext(context);
    }
    ChatField* field = dialog ? dialog->Field() : nullptr;
    ChatList* list = field ? field->chatList.Get() : nullptr;
    if (!list) {
        report.error = "the chat dialog cannot be shown";
        Print("chat: " + report.error);
        return report;
    }
    Print("chat: private chat with " + peerId);
    const ChatItemData* before = LastOwn(*list);
    // The id is copied before sending, and a different newest own id then marks the new line. It
    // is empty when the player has no row yet, so the first line counts too.
    const std::string previous = before ? before->ClientMsgID() : std::string();
    dialog->SendLine(line);
    // The sent line is listed once the service took it, or never when it was refused.
    const auto listedBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 250));
    const ChatItemData* sent = nullptr;
    while (true) {
        sent = LastOwn(*list);
        if (sent && sent->ClientMsgID() != previous) break;
        // Clears the older row, so that running out of time leaves null, which means refused.
        sent = nullptr;
        if (std::chrono::steady_clock::now() >= listedBy) break;
        frame_();
    }
    if (!sent) {
        report.error = "refused, nothing sent";
        Print("chat: " + report.error);
        if (opened) DialogUtil::CloseDialog(dialog);
        return report;
    }
    // Kept as a string because the list may change during the coming frames; from here on the row
    // is found by id, not by pointer.
    report.clientMsgId = sent->ClientMsgID();
    const kit::MsgStruct& m = *sent->Message;
    Print("chat.send {sessionType " + std::to_string(m.SessionType) + ", recvId " + m.RecvID + ", contentType " +
          std::to_string(m.ContentType) + ", content \"" + m.Content + "\"}");
    // The answer: a row of the peer's after the sent one.
    auto answered = [&] {
        // Rows of the peer above the sent line are earlier talk and do not count as the answer.
        bool after = false;
        for (int i = 0; i < list->Count(); ++i) {
            const ChatItemData* item = list->ItemAt(i);
            if (!item || !item->Message) continue;
            if (item->ClientMsgID() == report.clientMsgId) after = true;
            else if (after && item->Message->SendID == peerId) return true;
        }
        return false;
    };
    // This wait starts once the line is listed and has the full `seconds`, so with 8 the two waits
    // together take up to about 10 seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    while (!answered() && std::chrono::steady_clock::now() < deadline) frame_();
    // Looked up once more, since the last frame may have brought the answer just as the time ran
    // out.
    report.ok = answered();
    report.rows = field->RowLines();
    if (!report.ok) {
        report.error = "no answer";
        Print("chat: no answer");
    }
    Print("rows: " + Joined(report.rows));
    if (opened) DialogUtil::CloseDialog(dialog);
    return report;
}

}  // namespace sandbox
