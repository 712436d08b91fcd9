// The mail box on the sandbox's mail rules: rows and their times, the reading panel and its
// automatic read, claim all, delete all read, the reward box, the back button and re-syncs.
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/items/ui/ResStars.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/mail/ui/MailBoxDialog.h"
#include "model/Animal.h"
#include "protocol/model/ItemKey.h"
#include "tests/game/mail/MailFixture.h"

namespace mail_test {
namespace {

// Builds the dialog on top of the mail world of MailTest and swaps the reward presenter for a
// recorder, so a test reads the items of a reward box from boxesShown instead of looking for a
// window.
class MailBoxTest : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        // The recorder also checks that mail rewards come as items only: an animal arrives as an
        // item too, so the separate animal list and the title must be empty.
        RewardPresenter::SetPresenter([this](const RewardPresenter::Items& items, const RewardPresenter::Animals& animals,
                                             const std::string& title) {
            boxesShown.push_back(items);
            EXPECT_TRUE(animals.empty());
            EXPECT_TRUE(title.empty());
        });
        dialog = MailBoxDialog::Build(engine::GameObject::Create("MailBoxDialog"));
    }
    void TearDown() override {
        // The recorder captures this fixture, so it is taken out before the fixture is destroyed;
        // a later reward box would otherwise call into a dead object.
        RewardPresenter::SetPresenter(nullptr);
        MailTest::TearDown();
    }
    void Open() { dialog->ShowWithContext(nullptr); }
    // Finds the row by the id of its mail, or gives null when the mail is not listed. The tests
    // look a row up again after a delivery instead of keeping the pointer, since the list may have
    // been filled anew.
    MailItem* Row(uint64_t id) {
        for (auto* row : dialog->adapter->Rows())
            if (row->mail->Id == id) return row;
        return nullptr;
    }
    std::vector<uint64_t> RowIds() {
        std::vector<uint64_t> out;
        for (auto* row : dialog->adapter->Rows()) out.push_back(row->mail->Id);
        return out;
    }
    MailContentPanel& Panel() { return *dialog->mailContentPanel; }
    bool PanelShown() { return Panel().GetGameObject()->ActiveSelf(); }

    MailBoxDialog* dialog = nullptr;
    std::vector<std::vector<public_::Item>> boxesShown;
};

TEST_F(MailBoxTest, RowTimesAsTheServerClockSeesThem) {
    // The cases sit on the edges of the rounding. Mail 1 was sent 3540 s ago and still reads one
    // hour, and its 5 hours left read one day, so both have a minimum of one. Mail 2 has 3 days
    // and 5 s left and reads 3, so the rest is cut off. Mail 3 expires exactly now and stays
    // listed without an expiry text; mail 5 expired a second earlier and is gone.
    Deliver(Sync({Item(1, 1, "all", kNow - 59 * 60, kNow + 5 * kHour), Item(2, 1, "all", kNow - 3601, kNow + 3 * kDay + 5),
                  Item(3, 1, "all", kNow - 2 * kHour, kNow), Item(4, 1, "all", kNow - 25 * kHour, kNow + kDay),
                  Item(5, 1, "all", kNow - 30, kNow - 1)}));
    Open();
    struct Case {
        uint64_t id;
        const char* expire;  // "" when hidden
        const char* sent;
    };
    for (const Case& c : std::vector<Case>{{1, "1 d left", "1 h ago"},
                                            {2, "3 d left", "1 h ago"},
                                            {3, "", "2 h ago"},
                                            {4, "1 d left", "1 d ago"}}) {
        SCOPED_TRACE(c.id);
        MailItem* row = Row(c.id);
        ASSERT_NE(row, nullptr);
        // An empty expected text starts with the terminating zero, so the comparison gives false
        // and the label must be hidden. The text itself is compared only for a visible label.
        EXPECT_EQ(row->expireTimeText->GetGameObject()->ActiveSelf(), *c.expire != 0);
        if (*c.expire) {
            EXPECT_EQ(row->expireTimeText->text, c.expire);
        }
        EXPECT_EQ(row->sendTimeText->text, c.sent);
    }
    EXPECT_EQ(Row(5), nullptr);  // expired: not listed
}

TEST_F(MailBoxTest, RowsShowRewardsClaimedStateAndPictures) {
    Deliver(server.SyncPush());
    Open();
    EXPECT_EQ(RowIds(), (std::vector<uint64_t>{MailScenario::kReward, MailScenario::kNotice, MailScenario::kModel}));
    MailItem* reward = Row(MailScenario::kReward);
    EXPECT_TRUE(reward->redDot->ActiveSelf());
    EXPECT_TRUE(reward->rewardContainer->ActiveSelf());
    EXPECT_FALSE(reward->claimedObj->ActiveSelf());
    EXPECT_EQ(reward->mailImg->sprite->name, "mail_new");
    EXPECT_EQ(reward->titleText->text, "A gift");
    EXPECT_FALSE(Row(MailScenario::kNotice)->redDot->ActiveSelf());  // new, but nothing to collect
    EXPECT_EQ(Row(MailScenario::kModel)->titleText->text, "Level 3 of Farm");
    EXPECT_EQ(dialog->messageView->alpha, 1.0f);
    EXPECT_FALSE(dialog->noMessageView->blocksRaycasts);
}

TEST_F(MailBoxTest, AModelMailAskingMoreValuesThanItCarriesShowsTheTextAsItStands) {
    auto mail = Item(9, 3, "all", kNow, kNow + kDay);
    auto& en = (*mail.mutable_contentmap())["en"];
    en.set_title("mail_title_three");
    en.add_titlevalue("a");
    // Two values for a title with three places: the title must then stay unfilled, not be filled
    // in part, and the warning must name the key.
    en.add_titlevalue("b");
    en.set_content("mail_body_level");
    Deliver(Sync({mail}));
    engine::LogCapture log;
    Open();
    EXPECT_EQ(Row(9)->titleText->text, "{0} {1} {2}");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "mail_title_three"));
    Row(9)->OnClickEvent();
    EXPECT_EQ(Panel().contentText->text, "Welcome");  // a key without values: its text
}

TEST_F(MailBoxTest, AMailWithoutTheLanguageFallsBackToEnglishThenToNothing) {
    auto both = Item(1, 2, "all", kNow, kNow + kDay);
    (*both.mutable_contentmap())["fr"].set_title("Bonjour");
    auto foreign = Item(2, 2, "all", kNow - 1, kNow + kDay);
    // Item always puts in an English text, so it has to be cleared for this mail to have neither
    // the chosen language nor the fallback.
    foreign.mutable_contentmap()->clear();
    (*foreign.mutable_contentmap())["de"].set_title("Hallo");
    Deliver(Sync({both, foreign}));
    engine::Localization::SetLanguage("fr");
    Open();
    EXPECT_EQ(Row(1)->titleText->text, "Bonjour");
    EXPECT_EQ(Row(2)->titleText->text, "");
    engine::Localization::SetLanguage("es");
    // The rows were filled while French was set; Init fills them again for the new language. Mail
    // 1 has no Spanish text, so its English title from Item is expected.
    dialog->Init();
    EXPECT_EQ(Row(1)->titleText->text, "mail 1");
}

TEST_F(MailBoxTest, ANewNoticeIsReadOnceAlsoAcrossAnUnrelatedChange) {
    Deliver(server.SyncPush());
    Open();
    Row(MailScenario::kNotice)->OnClickEvent();
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(dialog->mailUIRoot->ActiveSelf());
    // Opening a notice sends a claim by itself, without the button: for a mail with nothing to
    // collect, the claim is what marks it as read.
    ASSERT_EQ(Events(), (std::vector<std::string>{"mail.claim"}));
    EXPECT_EQ(ClaimId(0), MailScenario::kNotice);
    // Another mail arrives before the server answers: no second claim.
    Deliver(server.AddMail(Item(20, 2, "123", kNow, kNow + kDay)));
    EXPECT_EQ(sent.size(), 1u);
    Serve();
    // The served claim changes the status of the mail shown in the open panel. That refresh must
    // not be taken for a fresh opening and send another claim.
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(server.Status(MailScenario::kNotice), 1);
    EXPECT_EQ(Panel().Mail()->Status, 1);  // the store's new record in the open panel
    EXPECT_TRUE(Panel().claimedGo->ActiveSelf());
    EXPECT_FALSE(Panel().rewardBtn->interactable);
    EXPECT_TRUE(boxesShown.empty());  // a notice grants nothing
    // Opening it again sends nothing.
    Panel().OnConfirmBtnClick();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(dialog->mailUIRoot->ActiveSelf());
    Row(MailScenario::kNotice)->OnClickEvent();
    EXPECT_EQ(sent.size(), 1u);
}

TEST_F(MailBoxTest, AReadingPanelClaimsItsMailAndTheRewardBoxHoldsTheServersItems) {
    Deliver(server.SyncPush());
    Open();
    Row(MailScenario::kReward)->OnClickEvent();
    EXPECT_TRUE(sent.empty());  // a reward mail is not read automatically
    EXPECT_EQ(Panel().confirmBtnText->text, "Collect");
    auto rewards = Panel().Rewards();
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_TRUE(rewards[0]->normalInfo->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(rewards[0]->animalInfo->ActiveSelf());
    EXPECT_EQ(rewards[0]->normalInfo->countText->text, "x100");
    EXPECT_EQ(protocol::ItemKeyOf(rewards[0]->normalInfo->Item()), protocol::ItemKeyOf(MailScenario::kCoinId, MailScenario::kCoinType));
    EXPECT_TRUE(rewards[1]->animalInfo->ActiveSelf());
    EXPECT_FALSE(rewards[1]->normalInfo->GetGameObject()->ActiveSelf());
    // The animal card names its model by the item's key, not its bare id.
    const int32_t animalKey = protocol::ItemKeyOf(MailScenario::kAnimalModel, MailScenario::kAnimalType);
    EXPECT_EQ(rewards[1]->animalModel, animalKey);
    EXPECT_EQ(rewards[1]->animalStar, 2);
    auto* card = rewards[1]->animalInfo->GetComponent<AnimalAdapterItem>();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Model && card->Model->Animal);
    // The card shows an animal the player does not own yet, so its record has id 0 and only the
    // model and the star are filled.
    EXPECT_EQ(card->Model->Animal->id, 0);
    EXPECT_EQ(card->Model->Animal->modelId, animalKey);
    EXPECT_EQ(card->Model->Animal->star, 2);
    EXPECT_EQ(protocol::ItemKeyOf(card->displayItem->Item()), animalKey);
    EXPECT_EQ(card->displayStars->ShownCount(), 2);
    Panel().OnConfirmBtnClick();
    EXPECT_EQ(Events(), (std::vector<std::string>{"mail.claim"}));
    EXPECT_EQ(ClaimId(0), MailScenario::kReward);
    // The button only sends the claim. The box, the bag and the row change once the server's
    // messages are delivered here, so the checks on them have to follow this call.
    Serve();
    ASSERT_EQ(boxesShown.size(), 1u);
    ASSERT_EQ(boxesShown[0].size(), 2u);
    EXPECT_EQ(boxesShown[0][0].count(), MailScenario::kCoins);
    EXPECT_EQ(boxesShown[0][1].id(), MailScenario::kAnimalModel);
    EXPECT_EQ(server.Bag(MailScenario::kCoinId, MailScenario::kCoinType), MailScenario::kCoins);
    EXPECT_FALSE(Row(MailScenario::kReward)->redDot->ActiveSelf());
    EXPECT_TRUE(Row(MailScenario::kReward)->claimedObj->ActiveSelf());
    EXPECT_EQ(Row(MailScenario::kReward)->mailImg->sprite->name, "mail_claimed");
    // The scenario starts with three new mails, and one has been claimed: 3 - 1 = 2.
    EXPECT_EQ(RedDot(), 2);
}

TEST_F(MailBoxTest, AClaimWhoseAcknowledgementIsLostIsGrantedOnce) {
    Deliver(server.SyncPush());
    Open();
    dialog->OnCollectAllClick();
    // Serve still delivers the mail change and the claim answer here and leaves out only the
    // acknowledgement, so the client has its reward while the sender still counts the request as
    // open.
    Serve(false);  // the server acted, the acknowledgement never came
    Run(3.1);      // the sender sends the same operation again
    ASSERT_EQ(sent.size(), 2u);
    // The operation number has to stay the same on the second sending, as it is what tells a
    // repeat from a new claim; the grants and the reward boxes below would otherwise double.
    EXPECT_EQ(sent[0].operation(), sent[1].operation());
    Serve();
    EXPECT_EQ(server.Grants(), 3);  // the three new mails, once
    EXPECT_EQ(server.Bag(MailScenario::kCoinId, MailScenario::kCoinType), MailScenario::kCoins);
    EXPECT_EQ(boxesShown.size(), 1u);
    EXPECT_EQ(RedDot(), 0);
}

TEST_F(MailBoxTest, ClaimAllCountsNewMailsEvenWithoutRewards) {
    // Item adds no rewards, so both mails are new but empty, and claim all must still send a
    // request for them.
    Deliver(Sync({Item(1, 1, "all", kNow, kNow + kDay), Item(2, 1, "all", kNow - 1, kNow + kDay)}));
    Open();
    dialog->OnCollectAllClick();
    ASSERT_EQ(Events(), (std::vector<std::string>{"mail.claim"}));
    // Id 0 in a claim stands for all mails; a single claim carries the id of its mail.
    EXPECT_EQ(ClaimId(0), 0u);
    // A sync replaces the whole list, so mail 2 disappears and mail 1 comes back with status 1.
    // Nothing new is left, and the second click shows the tip instead of sending a request.
    Deliver(Sync({Item(1, 1, "all", kNow, kNow + kDay, 1)}));
    dialog->OnCollectAllClick();
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(TipManager::Shown, (std::vector<std::string>{"Nothing to collect"}));
}

TEST_F(MailBoxTest, DeleteAllReadAsksThenTheServerDropsTheReadMails) {
    Deliver(server.SyncPush());
    Open();
    dialog->OnDeleteAllReadClick();
    EXPECT_EQ(TipManager::Shown, (std::vector<std::string>{"Nothing to delete"}));
    // With no read mail the tip is the whole reaction: the player is not asked to confirm a
    // deletion that would do nothing.
    EXPECT_TRUE(boxes.empty());
    dialog->OnCollectAllClick();
    Serve();
    dialog->OnDeleteAllReadClick();
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(boxes[0]);
    EXPECT_EQ(boxes[0]->dialogContext->Message, "label_confirm_delete_all");
    // The one event is the earlier claim. The deletion must not go out until the question has been
    // answered with yes.
    EXPECT_EQ(Events().size(), 1u);
    boxes[0]->OnPositiveBtnClick();
    EXPECT_EQ(Events().back(), "mail.delete");
    Serve();
    EXPECT_TRUE(VisibleIds().empty());
    EXPECT_EQ(dialog->noMessageView->alpha, 1.0f);
    EXPECT_TRUE(dialog->noMessageView->blocksRaycasts);
    // Both views stay in place and swap by alpha and raycasts. The hidden list must stop taking
    // clicks as well, or it would catch them from behind the empty view.
    EXPECT_FALSE(dialog->messageView->blocksRaycasts);
}

TEST_F(MailBoxTest, AReSyncWhileOpenShowsTheNewListAndAGoneMailLeavesThePanelEmpty) {
    Deliver(server.SyncPush());
    Open();
    Row(MailScenario::kReward)->OnClickEvent();
    Deliver(Sync({Item(30, 2, "123", kNow, kNow + kDay), Item(31, 2, "all", kNow - 1, kNow + kDay)}));
    EXPECT_EQ(RowIds(), (std::vector<uint64_t>{30, 31}));
    // The panel stays open but lets go of a mail that is missing from the new list, so code
    // working on the panel has to allow for a null mail.
    EXPECT_EQ(Panel().Mail(), nullptr);
    Panel().OnConfirmBtnClick();  // nothing to claim: just closes
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(PanelShown());
    // The added mail was sent a second after mail 30 and two after mail 31, so it belongs at the
    // top: the newest comes first.
    Deliver(Change(public_::OpType_Add, {Item(32, 2, "all", kNow + 1, kNow + kDay)}));
    EXPECT_EQ(RowIds(), (std::vector<uint64_t>{32, 30, 31}));
}

TEST_F(MailBoxTest, TheBackButtonLeavesTheReadingPanelThenTheBox) {
    Deliver(server.SyncPush());
    Open();
    Row(MailScenario::kModel)->OnClickEvent();
    dialog->OnAppBackButton();
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(dialog->mailUIRoot->ActiveSelf());
    EXPECT_TRUE(dialog->IsAlive());
    int closed = 0;
    // The delegate is kept in a variable so that the same one can be removed again. It captures a
    // local counter, so it must not stay in the shared event after the test, and it counts only
    // the closing of this dialog.
    engine::Delegate<void(DialogBase*)> onClosed([&](DialogBase* d) { closed += d == dialog; });
    DialogBase::onDialogClosed().Add(onClosed);
    dialog->OnAppBackButton();
    DialogBase::onDialogClosed().Remove(onClosed);
    EXPECT_EQ(closed, 1);
}

TEST_F(MailBoxTest, ARefusedOrUndecodableClaimAnswerShowsNothing) {
    Deliver(server.SyncPush());
    Open();
    engine::LogCapture log;
    ws_proto::GeneralMsgData answer;
    answer.set_event("mail.claim");
    answer.set_data(std::string("\x0a\x05", 2));
    answer.set_errcode(1);
    Deliver(answer);
    answer.set_errcode(MailScenario::kErrNoMail);
    // The second answer is refused by its error code although it carries data, so an empty payload
    // cannot be the reason why no box appears.
    answer.set_data(server.SyncPush().data());
    Deliver(answer);
    EXPECT_TRUE(boxesShown.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "mail.claim"));
}

}  // namespace
}  // namespace mail_test
