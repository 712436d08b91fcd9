// The social views on the sandbox's social world: a line in the world channel through the chat
// dialog, answered by a friend listening there; one gift to a friend, counted by the game
// server, whose change push alone moves the gifts left in the player's data; the private tab's
// conversation list as the social server's messages left it.
#include <algorithm>
#include <memory>
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/ServerAnswer.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Template.h"
#include "game/chat/ui/ChatDialog.h"
#include "game/chat/ui/ChatField.h"
#include "game/chat/ui/ConversationList.h"
#include "game/social/GiftService.h"
#include "model/Social.h"
#include "sandbox/game/SocialGiftScenario.h"
#include "platform/account/LoginHelper.h"
#include "sandbox/host/SandboxHost.h"
#include "ui/dialogs/DialogUtil.h"

namespace client {

namespace {

// {"step": "world_chat", "text": "..."}: opens the chat dialog on its world tab, sends the line
// and passes on the first answer that quotes it to this player (others talk in the channel too).
const StepRegistration kWorldChat{"world_chat", "chat in the world channel", 20.0, [](const StepArgs& args) -> StepFn {
    const std::string text = args.String("text");
    if (text.empty()) throw ScriptError("\"text\" is empty");
    struct State {
        engine::Ref<ChatDialog> dialog;
        bool sent = false;
        size_t rows = 0;
    };
    auto state = std::make_shared<State>();
    return [text, state](StepRun& run) {
        if (!Session::Get().socialConnected) return StepResult::Running;
        State& s = *state;
        if (!s.dialog) {
            if (s.sent) return run.Fail("the chat dialog closed");
            if (!engine::Template::IsRegistered("Dialog/ChatDialog")) ChatDialog::RegisterTemplate();
            s.dialog = engine::Ref<ChatDialog>(DialogUtil::ShowDialog<ChatDialog>(nullptr));
            if (!s.dialog) return run.Fail("the chat dialog cannot be shown");
            return StepResult::Running;
        }
        ChatField* field = s.dialog->Field();
        if (!field || field->SourceId().empty()) return StepResult::Running;  // the world channel not known yet
        if (!s.sent) {
            s.rows = field->RowLines().size();
            s.dialog->SendLine(text);
            s.sent = true;
            return StepResult::Running;
        }
        const auto rows = field->RowLines();
        const std::string answer = "Player " + Vantor::Framework::Account::Core::LoginHelper::GetUserId() + "! You said: " + text;
        size_t at = s.rows;
        while (at < rows.size() && rows[at].find(answer) == std::string::npos) ++at;
        if (at >= rows.size()) return StepResult::Running;
        const std::string detail = "world " + field->SourceId() + ": " + rows[at];
        DialogUtil::CloseDialog(s.dialog.Get());
        return run.Pass(detail);
    };
}};

// {"step": "conversations", "with": "<user>"}: opens the chat dialog's private tab; passes once
// its list holds the conversation with that user, naming each row (name, latest message, unread).
const StepRegistration kConversations{"conversations", "list the conversations", 10.0, [](const StepArgs& args) -> StepFn {
    const std::string with = args.String("with", sandbox::SandboxHost::kPeerUserId);
    if (with.empty()) throw ScriptError("\"with\" is empty");
    struct State {
        engine::Ref<ChatDialog> dialog;
        bool shown = false;
    };
    auto state = std::make_shared<State>();
    return [with, state](StepRun& run) {
        if (!Session::Get().socialConnected) return StepResult::Running;
        State& s = *state;
        if (!s.dialog) {
            if (s.shown) return run.Fail("the chat dialog closed");
            if (!engine::Template::IsRegistered("Dialog/ChatDialog")) ChatDialog::RegisterTemplate();
            s.dialog = engine::Ref<ChatDialog>(DialogUtil::ShowDialog<ChatDialog>(nullptr));
            if (!s.dialog) return run.Fail("the chat dialog cannot be shown");
            s.shown = true;
            s.dialog->SelectTab(ChatTab::PrivateChat);
            return StepResult::Running;
        }
        ConversationPanel* panel = s.dialog->conversationPanel.Get();
        if (!panel) return run.Fail("the chat dialog has no conversation list");
        const auto& rows = panel->Rows();
        const auto found = std::find_if(rows.begin(), rows.end(), [&](const ConversationViewModel& r) { return r.UserID == with; });
        if (found == rows.end() || found->LatestMsg.empty()) return StepResult::Running;
        std::string detail = std::to_string(rows.size()) + " conversation(s):";
        for (const auto& r : rows)
            detail += " " + r.DisplayName() + " (" + r.UserID + "): '" + r.LatestMsg + "', unread " + std::to_string(r.UnreadCount) + ";";
        DialogUtil::CloseDialog(s.dialog.Get());
        return run.Pass(detail);
    };
}};

// {"step": "gift", "to": "<friend>"}: sends one gift; passes when the gifts left went down by one.
// The server's refusal ends the step at once with its code and text: a pass when the player's
// data already said the day's gift to that friend was sent (a returning player), else a failure.
const StepRegistration kGift{"gift", "send a gift", 10.0, [](const StepArgs& args) -> StepFn {
    const std::string to = args.String("to", sandbox::SandboxHost::kPeerUserId);
    if (to.empty()) throw ScriptError("\"to\" is empty");
    struct State {
        int32_t before = -1;
        bool alreadySent = false;  // the player's data: no gift to `to` is left today
        std::unique_ptr<ServerAnswer> answer;
    };
    auto state = std::make_shared<State>();
    return [to, state](StepRun& run) {
        State& s = *state;
        const int32_t left = GiftService::GetGiftData().remainingCnt.Value();
        const std::string sent = "user.gift.send " + to + "; gifts left " + std::to_string(s.before);
        if (run.FirstFrame()) {
            s.before = left;
            s.alreadySent = GiftService::IsDailyLimitReached() || GiftService::IsPlayerLimitReached(to);
            s.answer = std::make_unique<ServerAnswer>("user.gift.send");
            GiftService::SendGift(to);
            return StepResult::Running;
        }
        if (const auto& answer = s.answer->Get(); answer && answer->Refused()) {
            const std::string detail = sent + "; refused: " + answer->Describe();
            if (s.alreadySent) return run.Pass("already sent today: " + detail);
            return run.Fail(detail);
        }
        if (left == s.before) return StepResult::Running;
        std::string detail = sent + " -> " + std::to_string(left);
        if (const SandboxControl* control = run.Control())
            detail += " (server " + std::to_string(control->ForPlayer("gifts").at("remaining").get<int32_t>()) + ")";
        if (left != s.before - 1) return run.Fail(detail);
        return run.Pass(detail);
    };
}};

}  // namespace

}  // namespace client
