// The arena battle screen: the top bar, the speed toggle, head labels and the introduction.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/app/UserStorage.h"
#include "game/kit/AudioController.h"
#include "game/survival/SceneCameraManager.h"
#include "game/app/GameOptions.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "tests/ui/TapButton.h"
#include "game/arena/ui/BeforeBattleInfoDialog.h"
#include "game/arena/ui/StagePromoContinueAnim.h"
#include "engine/tween/Tween.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ArenaServer.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Runs the battle interface without a battle. Time moves only when a test ticks the player, stored
// options live in a map, and the opponents come from the sandbox server's reply. Dialogs go
// through the default pipeline, as the introduction and the quit question need it.
class ArenaBattleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the player is made with its manual clock, so that TearDown can put the
        // former clock back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        savedGet_ = UserStorage::getInt;
        savedSet_ = UserStorage::setInt;
        UserStorage::SetUp(5);
        UserStorage::getInt = [this](const std::string& k, int32_t d) { return ints.count(k) ? ints[k] : d; };
        UserStorage::setInt = [this](const std::string& k, int32_t v) { ints[k] = v; };
        GameOptions::Instance().SetBattleSpeed(1);
        AudioController::Instance().played.clear();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        engine::Template::Register("Dialog/BeforeBattleInfoShowDialog",
                                   [](engine::GameObject& root) { root.AddComponent<BeforeBattleInfoShowDialog>(); });
        sandbox::game::ArenaServer server;
        request::ArenaBattleStartReq req;
        req.set_otherid("901");
        // The request goes through the server as bytes, so resp holds a parsed reply like that of
        // a real start. If parsing fails, SetUp returns here and ui stays null, which TearDown
        // allows for.
        ASSERT_TRUE(resp.ParseFromString(server.Handle("op", "arena.battle.start", req.SerializeAsString()).messages.at(0).data()));
        ui = engine::GameObject::Create("ArenaGame")->AddComponent<ArenaBattleMainUI>();
    }
    void TearDown() override {
        if (ui) engine::DestroyImmediate(ui->GetGameObject());
        DialogUtil::Destroy();
        // The speed button changes the global time scale. Left at 2, it would make later tests run
        // twice as fast.
        engine::Time::SetTimeScale(1);
        player_.reset();
        engine::Time::SetClock(saved_);
        UserStorage::Clear();
        UserStorage::getInt = savedGet_;  // the hooks capture this fixture
        UserStorage::setInt = savedSet_;
    }
    // Ticks whole steps until the time is reached: 0.05 s takes three ticks of 1/60 s, and a time
    // between two steps is rounded up. The small slack keeps a rounding error in the sum from
    // adding one more tick.
    void Run(double seconds, float step = 1.f / 60) {
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }
    static ArenaScoreChangeEvent Change(int32_t team, int32_t teamScore, int32_t total) {
        ArenaScoreChangeEvent e;
        e.Team = team;
        e.TeamScore = teamScore;
        e.TotalScore = total;
        return e;
    }

    std::map<std::string, int32_t> ints;
    decltype(UserStorage::getInt) savedGet_;
    decltype(UserStorage::setInt) savedSet_;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    response::ArenaBattleStartResp resp;
    ArenaBattleMainUI* ui = nullptr;
};

TEST_F(ArenaBattleScreenTest, TheTopBarFollowsTheTeamScores) {
    ui->Init(resp);
    EXPECT_FALSE(ui->topShown);
    ui->ShowBattleHud();
    EXPECT_TRUE(ui->topShown && ui->bottomShown);
    EXPECT_EQ(ui->panel.selfInfo.userName, resp.self().name());
    EXPECT_EQ(ui->panel.otherInfo.scoreText(), "0");
    // The steps build on each other. Team 0 is the player and team 1 the opponent, and the bar is
    // the player's share: 10 / 50 = 0.2, then 50 / 90. At 0 of 40 it is held at 0.01, and an event
    // for team 7 leaves both scores as they were.
    struct Step {
        ArenaScoreChangeEvent e;
        int32_t self, other;
        float bar;
    } steps[] = {
        {Change(1, 40, 40), 0, 40, 0.01f},  // only the opponent scored: the player's end stays visible
        {Change(0, 10, 50), 10, 40, 0.2f},
        {Change(7, 99, 50), 10, 40, 0.2f},  // no such team: nothing changes but the redraw
        {Change(0, 50, 90), 50, 40, 50.f / 90.f},
    };
    for (const auto& s : steps) {
        ui->panel.OnScoreChange(s.e);
        EXPECT_EQ(ui->panel.selfInfo.scoreText(), std::to_string(s.self));
        EXPECT_EQ(ui->panel.otherInfo.scoreText(), std::to_string(s.other));
        EXPECT_NEAR(ui->panel.scoreSlider, s.bar, 1e-5f);
    }
    // A panel without any points has no quotient to show, so the bar has to stand in the middle.
    ArenaBattleMainPanel fresh;
    fresh.OnScoreChange(Change(0, 0, 0));
    EXPECT_FLOAT_EQ(fresh.scoreSlider, 0.5f);
    ui->panel.SetTimeLeft(59);
    EXPECT_FALSE(ui->panel.countDownText.empty());
    ui->HideAll();
    EXPECT_FALSE(ui->rootShown);
}

TEST_F(ArenaBattleScreenTest, CountdownPicturesSoundsAndTheSpeedToggle) {
    ui->Init(resp);
    EXPECT_EQ(ui->speedupText, "x1");
    // The number picks the picture: 2 shows "ready", 1 shows "go" and 0 hides it. Each picture
    // starts at one and a half times its size and has shrunk to normal within 0.6 s.
    ui->ShowCountdown(2);
    EXPECT_EQ(ui->countDownSprite, "ready");
    EXPECT_FLOAT_EQ(ui->countDownImg->GetTransform()->LocalScale().x, 1.5f);
    Run(0.6);
    EXPECT_NEAR(ui->countDownImg->GetTransform()->LocalScale().x, 1.f, 1e-4f);
    ui->ShowCountdown(1);
    EXPECT_EQ(ui->countDownSprite, "go");
    ui->ShowCountdown(0);
    EXPECT_FALSE(ui->countDownShown);
    // Three calls but two sounds: the call that hides the picture is silent.
    ASSERT_EQ(AudioController::Instance().played.size(), 2u);
    EXPECT_EQ(AudioController::Instance().played[0].name, ArenaBattleMainUI::kCountSound);
    EXPECT_EQ(AudioController::Instance().played[1].name, ArenaBattleMainUI::kStartSound);

    // Each tap has to change the label and the time scale together. The second tap goes from x2
    // back to x1 and leaves the stored option at 1 as well.
    ASSERT_TRUE(TapButton(ui->GetGameObject(), "SpeedButton"));
    EXPECT_EQ(ui->speedupText, "x2");
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.f);
    ASSERT_TRUE(TapButton(ui->GetGameObject(), "SpeedButton"));
    EXPECT_EQ(ui->speedupText, "x1");
    EXPECT_EQ(GameOptions::Instance().BattleSpeed(), 1);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(ArenaBattleScreenTest, TheQuitButtonAsksBeforeLeaving) {
    ui->Init(resp);
    ASSERT_TRUE(DialogUtil::Stack().empty());
    ASSERT_TRUE(TapButton(ui->GetGameObject(), "QuitButton"));
    // One frame passes before the stack is read, so the question need not open within the tap
    // itself.
    player_->Tick(0.02f);
    ASSERT_EQ(DialogUtil::Stack().size(), 1u);
    EXPECT_TRUE(dynamic_cast<CommonMsgDialog*>(DialogUtil::Stack().back()));
}

TEST_F(ArenaBattleScreenTest, HeadLabelsFollowWhileVisibleAndPunchOnceAtATime) {
    auto* athlete = engine::GameObject::Create("athlete");
    auto* label = engine::GameObject::Create("label")->AddComponent<ArenaNpcHeadInfo>();
    label->Init(athlete->GetTransform(), 1);
    EXPECT_EQ(label->color, "red");
    athlete->GetTransform()->SetPosition(engine::Vector3(3, 0, 4));
    Run(0.05);
    // No camera rig exists in this test, so the label takes the athlete's world position
    // unchanged. The next test sets up the rig.
    EXPECT_EQ(label->screenPos, engine::Vector3(3, 0, 4));
    label->alpha = 0;
    athlete->GetTransform()->SetPosition(engine::Vector3(9, 0, 9));
    Run(0.05);
    EXPECT_EQ(label->screenPos, engine::Vector3(3, 0, 4));  // hidden: it does not move
    // Both calls come within one frame. The text takes the latest score, but the second punch is
    // dropped while the first still runs. After 0.3 s it is over, and the next score punches
    // again.
    label->SetScore(3);
    label->SetScore(5);
    EXPECT_EQ(label->scoreText, "5");
    EXPECT_EQ(label->punches, 1);
    Run(0.3);
    label->SetScore(6);
    EXPECT_EQ(label->punches, 2);
    Run(0.3);
    // The scale must return to exactly 1; a remainder would add up over the many scores of a
    // battle.
    EXPECT_EQ(label->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
    auto* other = engine::GameObject::Create("label")->AddComponent<ArenaNpcHeadInfo>();
    // A label accepts having no target to follow.
    other->Init(nullptr, 5);
    EXPECT_EQ(other->color, "");  // no colour for that team: the default
    engine::DestroyImmediate(athlete);
    engine::DestroyImmediate(label->GetGameObject());
    engine::DestroyImmediate(other->GetGameObject());
}

TEST_F(ArenaBattleScreenTest, HeadLabelsProjectThroughTheScenesInterfaceCamera) {
    // The resolution is global, so the old one is kept here and put back at the end.
    const int32_t width = engine::Screen::width(), height = engine::Screen::height();
    engine::Screen::SetResolution(1280, 720);
    auto* rig = engine::GameObject::Create("SceneCameraManager");
    auto* cameras = rig->AddComponent<SceneCameraManager>();
    auto* world = engine::GameObject::Create("WorldCamera");
    world->GetTransform()->SetPosition(engine::Vector3(0, 0, -10));
    cameras->worldCamera = engine::Ref<engine::Camera>(world->AddComponent<engine::Camera>());
    auto* interface = engine::GameObject::Create("UICamera");
    auto* ui = interface->AddComponent<engine::Camera>();
    ui->orthographic = true;
    ui->orthographicSize = 360;
    interface->GetTransform()->SetPosition(engine::Vector3(0, 0, -100));
    cameras->uiCamera = engine::Ref<engine::Camera>(ui);
    auto* athlete = engine::GameObject::Create("athlete");
    athlete->GetTransform()->SetPosition(engine::Vector3(2, 1, 0));
    auto* label = engine::GameObject::Create("label")->AddComponent<ArenaNpcHeadInfo>();
    label->Init(athlete->GetTransform(), 0);
    Run(0.05);
    // The expected point comes from the rig's own conversion. The test therefore checks that the
    // label goes through the rig, not the arithmetic of the projection.
    const engine::Vector3 expected = cameras->WorldToUi(engine::Vector3(2, 1, 0));
    EXPECT_NEAR(label->screenPos.x, expected.x, 1e-3f);
    EXPECT_NEAR(label->screenPos.y, expected.y, 1e-3f);
    EXPECT_NEAR(label->screenPos.z, -90.f, 1e-3f);  // on the interface camera's side of the world
    EXPECT_GT(label->screenPos.x, 2.f);             // interface units, not world units
    // The rig has to go too: a label in a later test could find it and no longer show plain world
    // positions.
    for (auto* go : {label->GetGameObject(), athlete, interface, world, rig}) engine::DestroyImmediate(go);
    engine::Screen::SetResolution(width, height);
}

TEST_F(ArenaBattleScreenTest, TheIntroductionClosesAfterTheOpponentsSlideAndTheFade) {
    auto context = std::make_shared<BeforeBattleInfoContext>();
    context->Resp = resp;
    auto* dialog = DialogUtil::ShowDialog<BeforeBattleInfoShowDialog>(context);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->otherInfo.cards.size(), size_t(resp.other().athletelist_size()));
    // A card is keyed by the model id without its last two digits, by whole division: 10502 would
    // give 105.
    EXPECT_EQ(dialog->myInfo.cards.at(0).itemId, resp.self().athletelist(0).modelid() / 100);
    EXPECT_EQ(dialog->myInfo.cards.at(0).count, 1);
    EXPECT_EQ(dialog->myInfo.playerName, resp.self().name());
    // By 0.55 s the background has reached its full alpha and the opponent's panel has slid in to
    // its resting place at 0.
    Run(0.55);
    EXPECT_NEAR(dialog->bgCurrent, dialog->bgAlpha, 1e-3f);
    EXPECT_NEAR(dialog->otherInfo.animX, 0.f, 1e-3f);
    Run(1.9);  // 2.45 s: the opponent slid out, the background still fading
    EXPECT_TRUE(DialogUtil::IsDialogShowing<BeforeBattleInfoShowDialog>());
    EXPECT_LT(dialog->bgCurrent, dialog->bgAlpha);
    // This brings the time to 2.7 s. The dialog has to close by itself once the fade is over,
    // without a tap.
    Run(0.25);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<BeforeBattleInfoShowDialog>());
}

}  // namespace

namespace {

TEST_F(ArenaBattleScreenTest, ThePromotionsContinuePromptBreathesUntilItIsDestroyed) {
    auto* prompt = engine::GameObject::Create("continue");
    auto* anim = prompt->AddComponent<StagePromoContinueAnim>();
    // Both start outside the range the scale can take, so the first tick replaces them and they
    // end as the smallest and largest scale seen.
    float lo = 2, hi = 0;
    for (int i = 0; i < 180; ++i) {
        player_->Tick(1.f / 60);
        lo = std::min(lo, prompt->GetTransform()->LocalScale().x);
        hi = std::max(hi, prompt->GetTransform()->LocalScale().x);
    }
    EXPECT_GE(lo, 1.f - 1e-4f);
    EXPECT_LE(hi, 1.1f + 1e-4f);
    // The upper bound alone would also hold for a prompt that stands still. This asks that the
    // pulse comes close to its peak of 1.1 within the three seconds.
    EXPECT_GT(hi, 1.09f);
    EXPECT_TRUE(anim->Pulsing());
    engine::DestroyImmediate(prompt);
    Run(0.1);
    // The pulse repeats without end, so it has to stop with its object. The count covers every
    // running tween, and one left behind would keep it above 0.
    EXPECT_EQ(engine::tween::ActiveCount(), 0);
}

}  // namespace
