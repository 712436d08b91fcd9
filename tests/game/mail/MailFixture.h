/*
 * Runs the mail client against the sandbox's mail rules in one process, without a connection. What
 * the client sends is caught as bytes, parsed and kept in a list; nothing answers until a test
 * calls Serve, which hands the waiting requests to the rules and passes their messages to the
 * router. A test can therefore look at the moment between request and answer, or drop an
 * acknowledgement. Frame time moves only with the Player's ticks, and server time is a plain
 * member. The client's stores are shared by the whole process, so each test resets them before and
 * after.
 */
#pragma once
// The mail tests' world: a signed-in player 123, the server time, the message router with its
// routes, the request queue handing requests to the sandbox's mail rules, and their answers
// delivered back through the router.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/RedDotService.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/mail/MailStore.h"
#include "game/app/RequestSender.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "sandbox/game/MailScenario.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace mail_test {

using Core::Model::Mail::MailData;
using sandbox::game::MailScenario;
using Vantor::Framework::Account::Core::LoginHelper;

// Server time in seconds. The tests give sending and expiry times as offsets from it, so they do
// not depend on the day they run.
constexpr int64_t kNow = 1'700'000'000;
constexpr int64_t kHour = 3600, kDay = 24 * kHour;

// Makes a mail without rewards whose English title and body are built from the id: id 7 gives
// "mail 7" and "body 7". Status 0 is a new mail, 1 a read or claimed one.
inline response::MailItem Item(uint64_t id, int32_t type, std::string receiver, int64_t sent, int64_t expire,
                               int32_t status = 0) {
    response::MailItem m;
    m.set_mailid(id);
    m.set_type(type);
    m.set_receiverid(std::move(receiver));
    m.set_sendtime(sent);
    m.set_expiretime(expire);
    m.set_status(status);
    auto& en = (*m.mutable_contentmap())["en"];
    en.set_title("mail " + std::to_string(id));
    en.set_content("body " + std::to_string(id));
    return m;
}

// Packs the full list as the router receives it, with the list serialised inside the envelope. The
// client's list is replaced by it, so a mail left out here is gone.
inline ws_proto::GeneralMsgData Sync(const std::vector<response::MailItem>& mails) {
    response::MailSync sync;
    for (const auto& m : mails) *sync.add_maillist() = m;
    ws_proto::GeneralMsgData msg;
    msg.set_event("mail.sync");
    msg.set_data(sync.SerializeAsString());
    return msg;
}

// Packs a change to single mails; unlike a sync it leaves the mails it does not name as they are.
inline ws_proto::GeneralMsgData Change(public_::OpType op, const std::vector<response::MailItem>& mails) {
    response::MailChange change;
    change.set_optype(op);
    for (const auto& m : mails) *change.add_mailitem() = m;
    ws_proto::GeneralMsgData msg;
    msg.set_event("mail.change");
    msg.set_data(change.SerializeAsString());
    return msg;
}

class MailTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Localization::Clear();
        for (auto [key, text] : std::vector<std::pair<const char*, const char*>>{
                 {"label_mail_expire", "{0} d left"},
                 {"label_ui_chat_day", "{0} d ago"},
                 {"label_ui_chat_hour", "{0} h ago"},
                 {"label_mail_collect", "Collect"},
                 {"Confirm", "OK"},
                 {"Cancel", "Cancel"},
                 {"mail_title_level", "Level {0} of {1}"},
                 {"mail_body_level", "Welcome"},
                 {"mail_title_three", "{0} {1} {2}"},
                 {"label_mail_no_reward", "Nothing to collect"},
                 {"label_mail_no_delete", "Nothing to delete"}})
            engine::Localization::SetText("en", key, text);
        // These services outlive a single test, so what an earlier one left behind would show up
        // in the tips, counts and mails checked here.
        TipManager::Reset();
        RedDotService::Instance().Reset();
        GameData::Reset();
        auto login = std::make_shared<Vantor::Framework::Account::Core::Defines::LoginUserInfo>();
        login->userId = 123;
        LoginHelper::SaveUserInfo(login);
        // Reads the member on each call, so a test can move server time by changing now.
        TimeKit::SetupServerTimeGetter([this] { return now; });
        ServerClock::Instance().SetServerTime(kNow);
        GameMessageRouter::Instance().Init();
        MessageSendOptions options;
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req req;
            // A failed assertion leaves only this callback, not the test; the request is then
            // missing from sent.
            ASSERT_TRUE(req.ParseFromString(bytes));
            sent.push_back(req);
        };
        RequestSender::Instance().SetOptions(options);
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/CommonMsgDialog", [this](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            // Kept as a Ref, so a test can check that the box is still alive before using it.
            boxes.emplace_back(root.AddComponent<CommonMsgDialog>());
        });
    }
    void TearDown() override {
        // The sender's callback captures this fixture, so it is reset while the fixture still
        // exists.
        RequestSender::Instance().Reset();
        GameMessageRouter::Instance().Init();
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
        player_.reset();
        engine::Time::SetClock(saved_);
    }

    void Deliver(const std::vector<ws_proto::GeneralMsgData>& messages) {
        for (const auto& m : messages) GameMessageRouter::Instance().OnMessage(m);
    }
    void Deliver(const ws_proto::GeneralMsgData& message) { Deliver(std::vector<ws_proto::GeneralMsgData>{message}); }

    // The requests sent so far and not yet served go to the server; `acknowledge` false drops
    // the acknowledgement (the sender sends the request again after its time-out).
    void Serve(bool acknowledge = true) {
        // The size is read again on each round, so requests sent in reaction to an answer are
        // served in the same call.
        while (served_ < sent.size()) {
            // A copy, since a delivery can make the client send again; sent may then grow and move
            // its elements, which would leave a reference dangling.
            const ws_proto::Req req = sent[served_++];
            Deliver(server.Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()));
            if (!acknowledge) continue;
            ws_proto::Resp ack;
            ack.set_identifier(2008);
            ack.set_operation(req.operation());
            // The acknowledgement is matched by the operation number and comes after the server's
            // messages, so the client sees the result before its request is closed.
            RequestSender::Instance().OnResponse(ack);
            player_->Tick(0.02f);
        }
    }
    void Run(double seconds) {
        // Rounds to whole ticks of 0.1 s: 3.1 s gives 31.5 and then 31 ticks.
        for (int i = 0; i < int(seconds / 0.1 + 0.5); ++i) player_->Tick(0.1f);
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& r : sent) out.push_back(r.sendmsgreq().event());
        return out;
    }
    uint64_t ClaimId(size_t index) const {
        request::MailClaim claim;
        // An EXPECT, because an ASSERT cannot be used in a function that returns a value. An index
        // beyond the requests sent throws from at().
        EXPECT_TRUE(claim.ParseFromString(sent.at(index).sendmsgreq().data()));
        return claim.mailid();
    }
    std::vector<uint64_t> VisibleIds() const {
        std::vector<uint64_t> out;
        for (const auto& m : MailStore::GetVisibleMails()) out.push_back(m->Id);
        return out;
    }
    int32_t RedDot() const { return RedDotService::Instance().GetCount(MailStore::RedDotPath()); }

    int64_t now = kNow;
    // The rules serve the same player id that SetUp signs in, and start from the same time.
    MailScenario server{123, kNow};
    std::vector<ws_proto::Req> sent;
    std::vector<engine::Ref<CommonMsgDialog>> boxes;
    // Number of requests at the front of sent already handed to the server; Serve goes on from
    // here.
    size_t served_ = 0;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

}  // namespace mail_test
