// The battle log dialog: its rows, the empty marker, the report dot and the log pushes while open.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "tests/ui/TapButton.h"
#include "game/arena/ArenaViewFixture.h"
#include "game/app/RedDotService.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/UserStorage.h"
#include "game/arena/ui/ArenaBattleReportDialog.h"
#include "game/arena/ui/ArenaDialogs.h"

namespace {

// The server time in seconds that ages are measured from. Stamps are signed: the case three days
// back lies at 100000 - 259200 = -159200.
constexpr int64_t kNow = 100000;

// Makes one log entry seen from the player: the change is the player's own, while name, picture
// and earlier score are the opponent's. The earlier score is fixed at 150, which decides the stage
// a row shows.
response::BattleLogInfo Log(int32_t type, int32_t result, int64_t ts, int32_t change = 0,
                            const std::string& name = "Rival") {
    response::BattleLogInfo log;
    log.set_logtype(type);
    log.set_result(result);
    log.set_ts(ts);
    log.mutable_selfinfo()->set_scorechange(change);
    log.mutable_otherinfo()->set_name(name);
    log.mutable_otherinfo()->set_profile("https://img/" + name);
    log.mutable_otherinfo()->set_beforescore(150);
    return log;
}

// Wraps a message the way the router receives it, with the body serialised under its event name.
// The tests can so go through the router's parsing and dispatch instead of calling ArenaState
// directly.
ws_proto::GeneralMsgData Push(const char* event, const google::protobuf::MessageLite& body) {
    ws_proto::GeneralMsgData m;
    m.set_event(event);
    m.set_data(body.SerializeAsString());
    m.set_errcode(1);
    return m;
}

class ArenaBattleReportDialogTest : public ArenaViewFixture {
protected:
    void SetUp() override {
        ArenaViewFixture::SetUp();
        // The pictures are put on the row template inside the dialog while it is built, so they
        // are there before the first row is made from it.
        engine::Template::Register(ArenaBattleReportDialog::kTemplate, [](engine::GameObject& root) {
            ArenaBattleReportDialog::Build(root);
            Sprites(*root.GetComponent<ArenaBattleReportDialog>()->ItemTemplate);
        });
        // The hub is reduced to its component and a red dot, which is as much as the test of the
        // hub touches.
        engine::Template::Register("Dialog/ArenaRankDialog", [](engine::GameObject& root) {
            root.AddComponent<ArenaRankDialog>()->redDot =
                engine::Ref<engine::GameObject>(engine::GameObject::Create("redDot", root.GetTransform()));
        });
        GameMessageRouter::Instance().Init();
        RedDotService::Instance().Reset();
        // The hooks are static and shared with other tests, so the old ones are kept before they
        // are replaced below.
        savedGet_ = UserStorage::getInt;
        savedSet_ = UserStorage::setInt;
        UserStorage::SetUp(3);
        // Stored numbers live in the fixture's map. A key that was not written gives the caller's
        // default; asking count first keeps a mere read from creating an entry.
        UserStorage::getInt = [this](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
        UserStorage::setInt = [this](const std::string& k, int32_t v) { ints[k] = v; };
        ServerClock::Instance().SetServerTime(kNow);
    }
    void TearDown() override {
        // Dialogs go first, while the clock, the storage hooks and the red dots they may use still
        // work.
        DialogUtil::Destroy();
        ServerClock::Instance().Reset();
        UserStorage::Clear();
        UserStorage::getInt = savedGet_;  // the hooks capture this fixture
        UserStorage::setInt = savedSet_;
        RedDotService::Instance().Reset();
        GameMessageRouter::Instance().Init();
        ArenaViewFixture::TearDown();
    }
    static ArenaBattleReportDialog* Open() {
        return DialogUtil::ShowDialog<ArenaBattleReportDialog>(nullptr, DialogShowOption::kToast);
    }
    static int Dot() { return RedDotService::Instance().GetCount(RedDotPaths::ArenaReport); }
    // The order in these lists is what a row chooses by: attack before defence, and won before
    // lost for both background and colour. The names exist only so that a test can tell which
    // picture was taken.
    static void Sprites(ReportOneItem& row) {
        for (const char* name : {"attack", "defence"}) {
            row.typeSprite.push_back(std::make_shared<engine::ui::Sprite>());
            row.typeSprite.back()->name = name;
        }
        for (const char* name : {"won", "lost"}) {
            row.victorySprite.push_back(std::make_shared<engine::ui::Sprite>());
            row.victorySprite.back()->name = name;
        }
        row.victoryColors = {engine::Color::green, engine::Color::red};
    }
    std::map<std::string, int32_t> ints;
    decltype(UserStorage::getInt) savedGet_;
    decltype(UserStorage::setInt) savedSet_;
};

TEST_F(ArenaBattleReportDialogTest, ARowShowsKindResultChangeAgeAndTheOpponentsStage) {
    struct Case {
        const char* name;
        response::BattleLogInfo log;
        const char* icon;
        const char* result;
        const char* background;
        bool greenText;
        const char* change;
        const char* ageKey;
    };
    // The ages cover each wording: 30 s is just now, 120 s is minutes, 7500 s is 2 h 5 min, and
    // three days is days. A stamp 500 s ahead counts as just now and not as a negative age.
    // Results 0 and 2 both read as a defeat, and only a gain gets a plus sign.
    const std::vector<Case> cases = {
        {"attack won, 30 s ago", Log(1, 1, kNow - 30, 25), "attack", "label_ui_battle_result_victory", "won", true,
         "+25", "label_ui_chat_justnow"},
        {"defence won, 2 h 5 min ago", Log(2, 1, kNow - 7500, 5), "defence", "label_ui_battle_result_victory", "won",
         true, "+5", "label_ui_chat_hourmin"},
        {"attack lost", Log(1, 0, kNow - 120, -12), "attack", "label_ui_battle_result_failure", "lost", false, "-12",
         "label_ui_chat_min"},
        {"defence lost, no change", Log(2, 2, kNow - 3 * 86400, 0), "defence", "label_ui_battle_result_failure",
         "lost", false, "0", "label_ui_chat_day"},
        {"stamped ahead of the clock", Log(1, 1, kNow + 500, 1), "attack", "label_ui_battle_result_victory", "won",
         true, "+1", "label_ui_chat_justnow"},
    };
    for (const Case& c : cases) {
        // The log is static state, so each case replaces it before the dialog opens and reads it.
        ArenaState::BattleReport().LogList.clear();
        ArenaState::BattleReport().LogList.push_back(c.log);
        auto* dialog = Open();
        ASSERT_TRUE(dialog);
        const auto rows = dialog->Rows();
        ASSERT_EQ(rows.size(), 1u) << c.name;
        const ReportOneItem& row = *rows[0];
        EXPECT_EQ(row.playerName, "Rival") << c.name;
        EXPECT_EQ(row.headUrl, "https://img/Rival") << c.name;
        ASSERT_TRUE(row.isAttackIcon) << c.name;
        EXPECT_EQ(row.isAttackIcon->name, c.icon) << c.name;
        EXPECT_EQ(row.victoryText, c.result) << c.name;
        ASSERT_TRUE(row.victoryBg) << c.name;
        EXPECT_EQ(row.victoryBg->name, c.background) << c.name;
        EXPECT_EQ(row.victoryColor, c.greenText ? engine::Color::green : engine::Color::red) << c.name;
        EXPECT_EQ(row.scoreChange, c.change) << c.name;
        // The text is searched for the key and not compared as a whole, because it may carry more
        // than the key, such as the numbers.
        EXPECT_NE(row.timeText.find(c.ageKey), std::string::npos) << c.name << ": " << row.timeText;
        // rfind from position 0 tests for a prefix, so whatever follows the stage in the icon's
        // name is left open.
        EXPECT_EQ(row.stageItem.iconName.rfind("Arena_Stage_2", 0), 0u) << c.name;  // 150 lies in [100, 300)
        dialog->Close();
    }
}

TEST_F(ArenaBattleReportDialogTest, AnEmptyLogShowsTheMarkerAndStillClearsTheDot) {
    // The dot is lit by hand, since there is no entry that could light it. Opening has to clear it
    // even so, and the seen mark stays at 0 for want of a stamp to take.
    ArenaState::SetBattleLogRedDot(true);
    auto* dialog = Open();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->noMember->ActiveSelf());
    EXPECT_TRUE(dialog->Rows().empty());
    EXPECT_EQ(Dot(), 0);
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), 0);
}

TEST_F(ArenaBattleReportDialogTest, LogPushesWhileOpenRedrawAndStaySeenOnlyUntilItCloses) {
    auto* dialog = Open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->noMember->ActiveSelf());

    // A single entry reaches the open dialog: the marker goes, a row appears, and the seen mark
    // moves to the entry's stamp of kNow - 10 without the dialog being opened again.
    GameMessageRouter::Instance().OnMessage(Push(ArenaState::kLogChangeEvent, Log(2, 0, kNow - 10, -12, "<b>Bold</b>")));
    EXPECT_FALSE(dialog->noMember->ActiveSelf());
    auto rows = dialog->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->playerName, "&lt;b&gt;Bold&lt;/b&gt;");  // a peer's name goes into rich text
    EXPECT_EQ(Dot(), 0);  // seen while open
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), kNow - 10);

    response::BattleLogInfoList list;
    // The stamps run back from kNow - 100 to kNow - 300. A sync replaces the log and does not add
    // to it, so three rows are expected and not four.
    for (int i = 0; i < 3; ++i) *list.add_loglist() = Log(1, 1, kNow - 100 * (i + 1), 25);
    GameMessageRouter::Instance().OnMessage(Push(ArenaState::kLogSyncEvent, list));
    EXPECT_EQ(dialog->Rows().size(), 3u);
    EXPECT_EQ(dialog->List()->data().size(), 3u);

    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Back"));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ArenaBattleReportDialog>());
    // The stamp kNow is later than the seen mark of kNow - 10, which is what makes this entry
    // count as unseen once no dialog is there to mark it.
    GameMessageRouter::Instance().OnMessage(Push(ArenaState::kLogChangeEvent, Log(2, 1, kNow, 5)));
    EXPECT_EQ(Dot(), 1);  // closed: a newer defence lights the dot again
}

TEST_F(ArenaBattleReportDialogTest, ALongLogBindsOnlyTheRowsInView) {
    // Entry i is i seconds old and changes the score by i, so a row's text tells which entry it is
    // bound to: "0" on the first row is the newest.
    for (int i = 0; i < 40; ++i) ArenaState::BattleReport().LogList.push_back(Log(1, 1, kNow - i, i));
    auto* dialog = Open();
    ASSERT_TRUE(dialog);
    const auto rows = dialog->Rows();
    EXPECT_GT(rows.size(), 0u);
    EXPECT_LT(rows.size(), 40u);
    EXPECT_EQ(rows[0]->scoreChange, "0");  // newest first
    // The mark comes from the newest entry of the log, although most entries may have no row yet.
    EXPECT_EQ(ArenaState::GetSeenBattleLogTs(), kNow);
}

TEST_F(ArenaBattleReportDialogTest, TheHubOpensTheLogAsAToastAndShowsItsDot) {
    auto* hub = DialogUtil::ShowDialog<ArenaRankDialog>(std::make_shared<DialogContext>());
    ASSERT_TRUE(hub);
    ArenaState::SetBattleLogRedDot(true);
    // The hub was already open when the dot was lit, so it has to follow the change without being
    // shown anew.
    EXPECT_TRUE(hub->redDot->ActiveSelf());
    hub->ClickFightReport();
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ArenaBattleReportDialog>());
    EXPECT_TRUE(hub->GetGameObject()->ActiveSelf()) << "a toast: the hub stays shown beneath";
    EXPECT_EQ(Dot(), 0);
    EXPECT_FALSE(hub->redDot->ActiveSelf());
}

}  // namespace
