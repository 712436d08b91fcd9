// The race screen and panels through the interface tree and taps; the track's components.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/VirtualCamera.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/race/AnimalRoadBlock.h"
#include "game/race/RaceAssets.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/race/TrackBuilder.h"
#include "game/race/RacerParts.h"
#include "game/app/GameData.h"
#include "game/app/GameMessageRouter.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/homeland/CharacterMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/core/Transform.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "tests/engine/io/TempFolder.h"
#include "tests/game/race/RaceFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Feeds the race's dialogs with bus events, clicks and hand-made settlement answers, and reads
// back their texts, sizes and visibility. RaceScreenTest starts a race with the dialog system
// running, and Win() takes it to the victory panel, which shows the score from the answer to its
// own send. TrackPartsTest builds tracks from packaged or edited JSON and checks what is spawned
// on them and which faults are reported. The tests also set shared state such as the time scale,
// scene hooks, resources path and user's gender, so the order of set, build and restore matters.
ws_proto::GeneralMsgData Answer(int32_t gameType, int64_t score, int32_t errcode = 0) {
    ws_proto::GeneralMsgData m;
    m.set_event("gameplay.common.settle");
    response::GameplayCommonSettleResp r;
    r.set_gametype(static_cast<public_::GameType>(gameType));
    r.set_score(score);
    // A refused answer carries the error code and no data, so its game type and score are never
    // written. The receiver cannot tell from such a message which game it belongs to.
    if (errcode) m.set_errcode(errcode);
    else m.set_data(r.SerializeAsString());
    return m;
}

class RaceScreenTest : public RaceFixture {
protected:
    // The dialog system and the loading dialog's template must be ready before Start(), since the
    // race brings up its dialogs from there on. The template is a bare root with the component,
    // enough to see whether the dialog is showing.
    void SetUp() override {
        RaceFixture::SetUp();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        engine::Template::Register("Dialog/PlayGameLoadingDialog", [](GameObject& root) { root.AddComponent<PlayGameLoadingDialog>(); });
        Start();
    }
    // Dialogs go first, while the fixture's objects they may refer to still exist.
    void TearDown() override {
        DialogUtil::Destroy();
        RaceFixture::TearDown();
    }
    TurboGameVictoryDialog* Victory() { return static_cast<TurboGameVictoryDialog*>(manager->VictoryDialog()); }
    // Sets the seconds left before the finish is published, because the finish records them. Racer
    // 1 is the player and nobody has finished before, so the result is place 1. The ASSERT leaves
    // this helper alone: a test goes on after a failed Win().
    void Win(int32_t left) {
        Race().Context().timeLeft = left;
        bus.Publish(RacerFinishedEvent{1});
        ASSERT_EQ(State(), RaceStateId::GameVictory);
    }
};

TEST_F(RaceScreenTest, TimerTextFillAndTheRankBar) {
    bus.Publish(RaceTimeEvent{65, 65.0f / 120});
    auto* main = TurboMianDialog::Instance();
    EXPECT_EQ(main->gameCountDown->text, "01:05");
    EXPECT_FLOAT_EQ(main->gameTimeSlider, 65.0f / 120);
    auto* bar = TurboMianDialog::Instance()->GetGameObject()->GetComponentInChildren<RankProcess>(true);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->markers.size(), 4u);
    // The player's marker is drawn last (on top) though made first.
    auto* barRoot = bar->bar->GetTransform();
    EXPECT_EQ(barRoot->GetChild(barRoot->ChildCount() - 1)->GetGameObject()->Name(), "RankItem_1");
    // The event reads as rank 3, progress 0.5, racer 1. The marker's label takes the rank, its x
    // goes to half the track width, and the fill goes to half of track plus item width, a little
    // further than the marker's own position.
    bus.Publish(RacerProgressEvent{3, 0.5f, 1, "Player 1", true});
    EXPECT_EQ(bar->markers[1].label->text, "3");
    EXPECT_FLOAT_EQ(bar->markers[1].rect->anchoredPosition.x, bar->trackWidth * 0.5f);
    EXPECT_FLOAT_EQ(bar->bar->sizeDelta.x, (bar->trackWidth + bar->itemWidth) * 0.5f);
    const float fill = bar->bar->sizeDelta.x;
    // Progress is 1.0 here but the last field is false. The fill moves with the true flag alone,
    // so it must stay at the width just read.
    bus.Publish(RacerProgressEvent{1, 1.0f, 1, "Player 1", false});  // a finish fills nothing
    EXPECT_FLOAT_EQ(bar->bar->sizeDelta.x, fill);
    bus.Publish(RacerProgressEvent{9, 0.5f, 42, "Nobody", false});  // no marker: ignored
    // Racer 2 has a marker but its rank of 7 is out of the normal range, so the label falls back
    // to the plain number instead of staying on an old rank.
    bus.Publish(RacerProgressEvent{7, 0.5f, 2, "Player 2", false});  // outside 1..4: its number
    EXPECT_EQ(bar->markers[2].label->text, "7");
}

TEST_F(RaceScreenTest, CountdownDigitsStayUntilReplacedAndZeroHides) {
    auto* d = TurboCountDownDialog::Instance();
    for (int count : {3, 2, 1}) {
        bus.Publish(StartCountdownEvent{count});
        // The check comes 0.6 s after the event, so a digit that faded or hid itself early would
        // be caught before the next count replaces it.
        Seconds(0.6f);
        EXPECT_TRUE(d->startCountDown->GetGameObject()->ActiveSelf()) << count;
        EXPECT_EQ(d->startCountDown->text, std::to_string(count));
    }
    bus.Publish(StartCountdownEvent{0});
    Seconds(0.6f);
    EXPECT_FALSE(d->startCountDown->GetGameObject()->ActiveSelf());
}

// Each row uses a new animator, so the clip depends on the speed and not on what played before.
// The changes lie between 7.2 and 7.5 and between 8 and 9, and the rows stay clear of the exact
// bounds.
TEST_F(RaceScreenTest, RidingClipsBySpeed) {
    struct Case {
        float speed;
        const char* clip;
    } cases[] = {{7.2f, "Competion_Begin"}, {7.5f, "Competion_End"}, {8.0f, "Competion_End"}, {9.0f, "Competion_Idle"}};
    for (const auto& c : cases) {
        CompetitionAnimator a;
        a.Step(0.02f, c.speed);
        EXPECT_EQ(a.current, c.clip) << c.speed;
    }
}

TEST_F(RaceScreenTest, VictoryShowsRankTimeAndOnlyThisRacesAnswerOnce) {
    // With 83 seconds left of 120 the race took 37, which is the part before the dot. Two digits
    // and the S follow, six characters in all. The digits may vary from run to run, so the test
    // checks their range of 10 to 98.
    Win(83);
    auto* v = Victory();
    EXPECT_EQ(v->playerRank->text, "1st");
    ASSERT_EQ(v->gameTime->text.size(), 6u);
    EXPECT_EQ(v->gameTime->text.substr(0, 3), "37.");
    const int digits = std::stoi(v->gameTime->text.substr(3, 2));
    EXPECT_TRUE(digits >= 10 && digits <= 98);
    EXPECT_EQ(v->gameTime->text.back(), 'S');
    EXPECT_EQ(settles, std::vector<int32_t>{1});
    EXPECT_EQ(TurboGameVictoryDialog::RankName(3), "3rd");
    // Places without a name of their own show the bare number.
    EXPECT_EQ(TurboGameVictoryDialog::RankName(6), "6");

    v->OnSettleMessage(Answer(2, 99));  // another game type: not shown
    EXPECT_EQ(v->playerScore->text, "");
    v->OnSettleMessage(Answer(1, 30));
    EXPECT_EQ(v->playerScore->text, "+30");
    EXPECT_NE(engine::ui::DumpTree().find("\"+30\""), std::string::npos);
    v->OnSettleMessage(Answer(1, 20));  // a later answer is another send's
    EXPECT_EQ(v->playerScore->text, "+30");
}

// Answers carry no link to a send, so they are matched in the order of sending. The first one here
// goes to the earlier race's send and the second, a refusal, to this race's. A good answer after
// that has no send left, and showing it would give the player a score from somewhere else.
TEST_F(RaceScreenTest, AnswersForAnEarlierRaceWhileHiddenOrRefusedShowNothing) {
    GameplayRankUtil::SendSettle(1, 3);  // an earlier race's send, still unanswered
    Win(100);
    auto* v = Victory();
    v->OnSettleMessage(Answer(1, 10));  // the earlier race's answer
    EXPECT_EQ(v->playerScore->text, "");
    v->OnSettleMessage(Answer(0, 0, 40002));  // this race's, refused: logged, no score
    EXPECT_EQ(v->playerScore->text, "");
    v->OnSettleMessage(Answer(1, 30));
    EXPECT_EQ(v->playerScore->text, "");
    v->Hide();
    v->playerScore->text = "";
    v->OnSettleMessage(Answer(1, 30));
    EXPECT_EQ(v->playerScore->text, "");
}

// A new login starts the router afresh: the answers are heard on the new one, numbered from its
// first send (the old connection's unanswered sends went with it).
TEST(GameplayRankUtilTest, AnswersAreHeardAgainAfterTheRouterStartsAnew) {
    // Send numbers and listeners are static, so they are reset first. Otherwise the numbers
    // expected below would depend on the tests that ran before.
    GameplayRankUtil::ResetForTests();
    auto& router = GameMessageRouter::Instance();
    router.Init();
    std::vector<int64_t> heard;
    // The callback is a plain function without captures, so the list travels as the self pointer.
    // It has to outlive the registration.
    const uint64_t id = GameplayRankUtil::Listen(
        [](const GameplayRankUtil::Answer& a, void* self) { static_cast<std::vector<int64_t>*>(self)->push_back(a.number); }, &heard);
    EXPECT_EQ(GameplayRankUtil::SendSettle(1, 1), 1);
    router.OnMessage(Answer(1, 30));
    EXPECT_EQ(GameplayRankUtil::SendSettle(1, 2), 2);  // never answered: the connection ends
    // Send 2 is still waiting when the router starts again. It must be dropped: if it stayed in
    // the queue, the next answer would be taken for number 2 and not for the new number 1. The
    // listener itself is kept without another Listen().
    router.Init();
    EXPECT_EQ(GameplayRankUtil::SendSettle(1, 1), 1);
    router.OnMessage(Answer(1, 20));
    EXPECT_EQ(heard, (std::vector<int64_t>{1, 1}));
    // Ends the registration before the list it points to goes out of scope.
    GameplayRankUtil::Unlisten(id);
    router.Init();
}

TEST_F(RaceScreenTest, ExitShowsLoadingAndAFailedChangeBringsThePanelBack) {
    // The scene hooks store their callbacks and do not call them, which keeps a scene change in
    // progress for as long as the test wants. Calling an entry later ends that change with the
    // result given.
    std::vector<RuzadAzurUrazade::SceneDone> pending;
    RuzadAzurUrazade::EnterLandScene = [&](RuzadAzurUrazade::SceneDone done) { pending.push_back(std::move(done)); };
    RuzadAzurUrazade::EnterScene = [&](const std::string&, RuzadAzurUrazade::SceneDone done) { pending.push_back(std::move(done)); };
    Win(90);
    auto* v = Victory();
    v->exit->Click();
    EXPECT_FALSE(v->GetGameObject()->ActiveSelf());
    auto* loading = dynamic_cast<PlayGameLoadingDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->dialogContext->tipText, "Loading");
    // The race stops as soon as the change begins, not when the new scene arrives.
    EXPECT_FALSE(manager->Running());
    v->restart->Click();  // a second change while one runs: nothing
    ASSERT_EQ(pending.size(), 1u);
    // The change fails, so the loading dialog must go and the victory panel must return; the
    // player would be left without a way out otherwise.
    pending[0]("no land");
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(PlayGameLoadingDialog)));
    EXPECT_TRUE(v->GetGameObject()->ActiveSelf());
    // Two quick restarts: one scene load.
    v->restart->Click();
    v->restart->Click();
    // One entry is from the exit and one from the two restarts together. A second load would start
    // the scene twice.
    EXPECT_EQ(pending.size(), 2u);
    pending[1]("");
    EXPECT_FALSE(TurboGameResult::Changing());
}

TEST_F(RaceScreenTest, LeavingAnyWayStopsTheRaceAndRestoresTime) {
    manager->ChangeState(static_cast<int32_t>(RaceStateId::BattlePause));
    EXPECT_EQ(engine::Time::TimeScale(), 0);
    manager->OnLeave();  // a re-login or logout changes the scene
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    EXPECT_FALSE(manager->Running());
    EXPECT_EQ(manager->Controller(), nullptr);
    // The race's objects are gone by now, so a handler still subscribed would work on a dead
    // controller or racer. Both events must pass without effect.
    bus.Publish(SpurtRequestEvent{});  // no race handler left
    bus.Publish(RacerFinishedEvent{1});
}

TEST_F(RaceScreenTest, ASpurtAfterARestartReachesOnlyTheNewPlayer) {
    Racer* old = PlayerRacer();
    (void)old;
    manager->OnLeave();
    engine::Destroy(manager->GetGameObject());
    Frames(1);
    Start();
    // The old player's racer was destroyed with the first race. Had it kept its subscription, this
    // event would reach it as well as the new player.
    bus.Publish(SpurtRequestEvent{});
    EXPECT_TRUE(PlayerRacer()->HasBuff("SpurtBuff"));
}

TEST_F(RaceScreenTest, ThePlayerCameraFollowsThePlayersLookPointAndRidersAreSkinned) {
    for (int32_t own : {1, 0}) {
        // The gender is set before Start(), because the riders get their skins while the race is
        // built. Both values are run, so a skin that ignored the user's choice would fail in one
        // of the rounds.
        GameData::User().social->gender.SetValue(own);
        Start();
        auto* cameras = HarvestCameraMgr::Instance();
        ASSERT_NE(cameras, nullptr);
        ASSERT_NE(cameras->PlayerCamera(), nullptr);
        CharacterView* view = PlayerRacer()->View();
        ASSERT_TRUE(view->lookAtPoint);
        EXPECT_EQ(cameras->PlayerCamera()->follow.Get(), view->lookAtPoint.Get());
        EXPECT_EQ(cameras->PlayerCamera()->lookAt.Get(), view->lookAtPoint.Get());
        for (const auto& [id, racer] : Race().Context().racers) {
            auto* skin = racer->View()->GetComponentInChildren<CharacterPlayerSkin>();
            ASSERT_NE(skin, nullptr);
            // Applied exactly once: a second pass would put meshes and bones on a rider that
            // already has them.
            EXPECT_EQ(skin->applied, 1) << id;
            if (id == Race().Context().playerId) EXPECT_EQ(skin->gender, own);  // the player's own gender
            else EXPECT_TRUE(skin->gender == 0 || skin->gender == 1) << id;     // a coin toss
            // The gender's meshes, materials and bones are the rider's now.
            ASSERT_TRUE(skin->meshInfo) << id;
            const auto& renderers = skin->meshInfo->meshRenderers;
            ASSERT_EQ(renderers.size(), 2u) << id;
            const char* look = skin->gender == 1 ? "male" : "female";
            for (size_t i = 0; i < renderers.size(); ++i) {
                ASSERT_TRUE(renderers[i]->sharedMesh) << id;
                EXPECT_EQ(renderers[i]->sharedMesh->name, std::string("player_") + look + (i == 0 ? "_body" : "_hair")) << id;
                EXPECT_EQ(renderers[i]->sharedMaterials.size(), 1u) << id;
                ASSERT_FALSE(renderers[i]->bones.empty()) << id;
                // The renderer's bone must be the one the rider's own dictionary holds under that
                // name. A bone from another skeleton would leave the mesh behind when the rider
                // moves.
                EXPECT_EQ(skin->meshInfo->meshBoneDict[renderers[i]->bones[0]->GetGameObject()->Name()], renderers[i]->bones[0]) << id;
            }
        }
        manager->StopGame();
        engine::Destroy(manager->GetGameObject());
        // The camera manager goes too, so that the next round finds a new one that follows the new
        // player and not a view already destroyed.
        engine::Destroy(cameras->GetGameObject());
        Frames(1);
    }
    GameData::User().social->gender.SetValue(0);
}

// Adds nothing to the fixture and starts no race in SetUp. Tests that need a running race call
// Start() themselves, the others build just a track.
class TrackPartsTest : public RaceFixture {};

// The result names the side to steer to, not the side that was hit: a block on the right gives
// Left. With nothing in range it is None. Blocks need both a collider and a tag from the radar's
// list, which is why wall() sets the two.
TEST_F(TrackPartsTest, RadarSteersAwayFromTheSideWithMoreHits) {
    auto* cow = GameObject::Create("Cow");
    auto* radar = cow->AddComponent<Radar>();
    radar->tags = {"StaticRoadblock"};
    auto wall = [](Vector3 at, Vector3 size) {
        auto* w = GameObject::Create("Block");
        w->SetTag("StaticRoadblock");
        w->GetTransform()->SetPosition(at);
        w->AddComponent<engine::BoxCollider>()->size = size;
        return w;
    };
    radar->Scan();
    EXPECT_EQ(radar->GetResult(), Radar::Result::None);
    auto* right = wall({0.2f, 0, 3}, {0.1f, 1, 1});  // only the ray at +0.2
    radar->Scan();
    EXPECT_EQ(radar->GetResult(), Radar::Result::Left);
    engine::Destroy(right);
    Frames(1);
    // Hits at -0.2 and +0.2 balance out; the +5° ray decides.
    wall({-0.2f, 0, 3}, {0.1f, 1, 1});
    wall({0.2f, 0, 3}, {0.1f, 1, 1});
    wall({0.35f, 0, 4}, {0.05f, 1, 0.2f});  // on the +5° ray (x = z · tan 5°), off the -5° one
    radar->Scan();
    EXPECT_EQ(radar->GetResult(), Radar::Result::Left);
}

TEST_F(TrackPartsTest, GoldSplinesTilesAndHens) {
    RaceContext ctx;
    RaceAssets::RegisterTemplates();
    TrackBuilder builder(ctx);
    builder.trackOverride = "Map/MapRoot_1002";
    ASSERT_TRUE(builder.BuildTrack());
    // The track's own splines are removed so that the two lines below are the sole source of
    // coins. The loop ends only if each child leaves the parent at once, hence DestroyImmediate.
    engine::Transform* gold = ctx.trackRoot->GetTransform()->Find("Island1/Tilemap_Roadblock/GoldRoot");
    ASSERT_NE(gold, nullptr);
    while (gold->ChildCount() > 0) engine::DestroyImmediate(gold->GetChild(0)->GetGameObject());
    auto line = [&](float length) {
        auto* s = GameObject::Create("GoldSpline", gold)->AddComponent<SplineComputer>();
        s->spline.SetPoints({{{0, 0, 0}, {}}, {{0, 0, length}, {}}});
    };
    line(2.4f);
    line(5);
    // Emptied so that the count below covers the coins alone.
    ctx.spawned.clear();
    builder.SpawnGold();
    // The two lines give two coins in all, at z = 0 and 2.5. The second lies past the end of the
    // 2.4 line, so it belongs to the line of 5, and that line gets no coin at its far end.
    ASSERT_EQ(ctx.spawned.size(), 2u);
    EXPECT_NEAR(ctx.spawned[0]->GetTransform()->Position().z, 0, 1e-3);
    EXPECT_NEAR(ctx.spawned[1]->GetTransform()->Position().z, 2.5f, 1e-3);

    auto* edges = GameObject::Create("Road")->AddComponent<EdgeWallsCtrl>();
    // The third tile repeats the first; it is counted as a duplicate and gets no second key. Two
    // tiles have eight sides, and the two that touch need no wall, which leaves six.
    edges->Build({{0, 0}, {1, 0}, {0, 0}});
    EXPECT_EQ(edges->duplicates, 1);
    EXPECT_EQ(edges->keys, (std::vector<std::string>{"0_0_0", "1_0_0"}));
    EXPECT_EQ(edges->walls, 6);  // two tiles side by side: three open sides each

    // Road points near the tiles snap; a point 1.5 off the road has none.
    const auto on = builder.SnapToNavMesh({0, 0, 100}, 1);
    EXPECT_TRUE(on.has_value());
    // The second argument is how far to search. The point is 1.5 away from the road and the search
    // reaches 1, so there is no result, where a looser search would pull it onto the road.
    EXPECT_FALSE(builder.SnapToNavMesh({12 + 1.5f, 0, 100}, 1).has_value());
}

TEST_F(TrackPartsTest, HensWalkTheRoadOfTheirTrackWhichGoesWithTheRace) {
    RaceAssets::RegisterTemplates();
    {
        RaceContext ctx;
        TrackBuilder builder(ctx);
        builder.trackOverride = "Map/MapRoot_1002";
        ASSERT_TRUE(builder.BuildTrack());
        builder.SpawnHens();
        // Without this check the test would pass with no hens at all, since the loops would do
        // nothing and 0 walked would equal 0 started.
        ASSERT_FALSE(ctx.spawned.empty());
        EXPECT_FALSE(engine::NavMesh::Empty());
        std::vector<Vector3> start;
        for (auto& hen : ctx.spawned) {
            EXPECT_TRUE(hen->GetComponent<engine::NavAgent>()->isOnNavMesh());
            start.push_back(hen->GetTransform()->Position());
        }
        Frames(120);
        int walked = 0;
        for (size_t i = 0; i < start.size(); ++i) {
            const Vector3 p = ctx.spawned[i]->GetTransform()->Position();
            // A hen counts as walked once it is more than 0.5 from its start. Each must also be
            // within 0.3 of the road, so neither standing still nor leaving the track passes.
            walked += Vector3::Distance(p, start[i]) > 0.5f;
            EXPECT_TRUE(builder.SnapToNavMesh(p, 0.3f).has_value()) << i;  // still on the road
        }
        EXPECT_EQ(walked, static_cast<int>(start.size()));
        // Hens and track are destroyed before the block closes, and the context and builder end
        // with it. The check after the block then sees what a finished race leaves.
        for (auto& go : ctx.spawned) engine::Destroy(go.Get());
        if (ctx.trackRoot) engine::Destroy(ctx.trackRoot.Get());
    }
    EXPECT_TRUE(engine::NavMesh::Empty());  // the race's road is not left behind
}

TEST_F(TrackPartsTest, BadTracksNameTheirFault) {
    struct Case {
        const char* track;
        const char* fault;
    } cases[] = {{"Map/NoSuchTrack", "no such track"}};
    for (const auto& c : cases) {
        RaceContext ctx;
        TrackBuilder builder(ctx);
        builder.trackOverride = c.track;
        EXPECT_FALSE(builder.BuildTrack());
        EXPECT_NE(builder.error.find(c.fault), std::string::npos) << builder.error;
    }
    // Broken copies of a real track, from a resources folder of their own.
    ASSERT_TRUE(CharacterModelTable::EnsureLoaded());  // read before the folder changes
    const auto real = engine::Resources::LoadText("Map/MapRoot_1002");
    ASSERT_TRUE(real.has_value());
    const nlohmann::json good = nlohmann::json::parse(*real);
    struct Broken {
        const char* fault;
        std::function<void(nlohmann::json&)> edit;
    } broken[] = {
        {"not a JSON track", nullptr},
        {"under two path points", [](nlohmann::json& t) { t["PathPoint"] = nlohmann::json::array({{0, 0, 0}}); }},
        {"a path point is not three numbers", [](nlohmann::json& t) { t["PathPoint"][1] = nlohmann::json::array({0, "up", 0}); }},
        {"under four start slots", [](nlohmann::json& t) { t["StartPos"].erase(3); }},
        {"no EndPoint", [](nlohmann::json& t) { t.erase("EndPoint"); }},
    };
    iotest::TempFolder folder;
    engine::Directory::Create(folder / "Map");
    engine::Paths::SetResourcesPath(folder.path());
    for (const auto& b : broken) {
        // Each row edits a fresh copy, so faults do not pile up and the error found is the one
        // this row made. A row without an edit writes text that is no JSON at all.
        nlohmann::json track = good;
        if (b.edit) b.edit(track);
        engine::File::WriteAllText(folder / "Map/Broken.json", b.edit ? track.dump() : "{ not json");
        RaceContext ctx;
        TrackBuilder builder(ctx);
        builder.trackOverride = "Map/Broken";
        EXPECT_FALSE(builder.BuildTrack()) << b.fault;
        EXPECT_NE(builder.error.find(b.fault), std::string::npos) << builder.error;
        // A build that fails can already have made its root, so it is removed here if it exists.
        if (ctx.trackRoot) engine::Destroy(ctx.trackRoot.Get());
    }
    // Through the scene: no race, an error naming the fault, back to the land once.
    int landed = 0;
    // Counts the returns to the land instead of changing the scene. One failed start must ask for
    // it exactly once.
    RuzadAzurUrazade::EnterLandScene = [&](RuzadAzurUrazade::SceneDone) { ++landed; };
    manager = RaceScene::Build();
    manager->trackOverride = "Map/Broken";  // the last broken copy: no EndPoint
    EXPECT_FALSE(manager->StartGame());
    EXPECT_NE(manager->BuildError().find("no EndPoint"), std::string::npos) << manager->BuildError();
    EXPECT_EQ(manager->Controller(), nullptr);
    EXPECT_EQ(landed, 1);
    engine::Paths::SetResourcesPath("");
    std::string error;
    struct Table {
        const char* text;
        bool ok;
    } tables[] = {{"not json", false},
                  {R"([{"ID": 1001, "MaxSpeed": "fast"}])", false},
                  {R"([{"MaxSpeed": 3}])", false},
                  {R"([{"ID": 1001, "MaxSpeed": 12}])", true}};
    // A speed given as text or a row without its ID makes the whole parse fail, so no half-read
    // table comes back. In the good row both are numbers.
    for (const auto& t : tables) EXPECT_EQ(CsvDataModelLoader::ParseCharacterModels(t.text, &error).has_value(), t.ok) << t.text;
}

TEST_F(TrackPartsTest, BadCowsAndBirdsAreLeftOutWithAWarning) {
    RaceAssets::RegisterTemplates();
    const auto real = engine::Resources::LoadText("Map/MapRoot_1002");
    ASSERT_TRUE(real.has_value());
    nlohmann::json track = nlohmann::json::parse(*real);
    track["Cows"] = nlohmann::json::array();
    // Four cows that differ in Mess alone: a text, zero, a negative number and 2. The value must
    // be a number above zero, so one cow remains.
    for (const nlohmann::json& mess : {nlohmann::json("heavy"), nlohmann::json(0), nlohmann::json(-1), nlohmann::json(2)})
        track["Cows"].push_back({{"position", {0, 0, 20}}, {"Mess", mess}});
    track["BirdTable"] = nlohmann::json::array();
    iotest::TempFolder folder;
    engine::Directory::Create(folder / "Map");
    nlohmann::json tables = track;  // then a table of a known and an unknown bird
    // Made from the same edited track, with id 1 known and id 9 without a template, so the two
    // files differ in their bird table.
    tables["BirdTable"] = nlohmann::json::array({{{"id", 1}}, {{"id", 9}}});
    engine::File::WriteAllText(folder / "Map/Birds.json", tables.dump());
    engine::File::WriteAllText(folder / "Map/Pieces.json", track.dump());
    engine::Paths::SetResourcesPath(folder.path());
    // Created before the first build, so that warnings from building and spawning are both caught.
    // The messages quote Mess as JSON text, which is why the word heavy is searched for with its
    // quotes.
    engine::LogCapture log;
    RaceContext ctx;
    TrackBuilder builder(ctx);
    builder.trackOverride = "Map/Pieces";
    ASSERT_TRUE(builder.BuildTrack());
    engine::Paths::SetResourcesPath("");
    builder.SpawnBirds();
    EXPECT_TRUE(ctx.spawned.empty());  // no bird table: no birds
    builder.SpawnCows();
    ASSERT_EQ(ctx.spawned.size(), 1u);  // only the cow of Mess 2
    EXPECT_FLOAT_EQ(ctx.spawned[0]->GetComponent<AnimalRoadBlock>()->Mess, 2);
    for (const char* mess : {"\"heavy\"", "0", "-1"}) EXPECT_TRUE(log.Contains(std::string("a cow with Mess ") + mess + " left out")) << mess;
    for (auto& go : ctx.spawned) engine::Destroy(go.Get());
    if (ctx.trackRoot) engine::Destroy(ctx.trackRoot.Get());

    // Bird points take the table's entries in turn; an entry without its template is left out.
    engine::Paths::SetResourcesPath(folder.path());
    RaceContext birds;
    TrackBuilder withBirds(birds);
    withBirds.trackOverride = "Map/Birds";
    ASSERT_TRUE(withBirds.BuildTrack());
    engine::Paths::SetResourcesPath("");
    withBirds.SpawnBirds();
    const size_t points = birds.trackRoot->GetComponentInChildren<BirdsConfig>()->Points.size();
    // The two ids alternate over the points, and those that fall to id 9 stay empty. With 5
    // points, points 0, 2 and 4 get a bird, which is (5 + 1) / 2 = 3; the added 1 covers odd
    // numbers.
    EXPECT_EQ(birds.spawned.size(), (points + 1) / 2);  // the even points: id 1
    EXPECT_TRUE(log.Contains("no template Turbo_Bird_9"));
    for (auto& go : birds.spawned) engine::Destroy(go.Get());
    engine::Destroy(birds.trackRoot.Get());
}

TEST_F(TrackPartsTest, KnockOversFallFromTheStartEachTime) {
    Start();
    AnimalRoadBlock* cow = nullptr;
    for (auto& go : Race().Context().spawned)
        if (go && (cow = go->GetComponent<AnimalRoadBlock>())) break;
    ASSERT_NE(cow, nullptr);
    engine::Transform* slowDown = cow->GetTransform()->Find("EffectRoot/Operate_Slow_Down");
    ASSERT_NE(slowDown, nullptr);
    auto* particles = slowDown->GetGameObject()->GetComponent<engine::ParticleSystem>();
    EXPECT_FALSE(slowDown->GetGameObject()->ActiveSelf());
    // The second round is the real check: the cow has recovered by then, and timer, particles and
    // effect must all begin again instead of carrying on from the first fall.
    for (int round = 0; round < 2; ++round) {
        cow->KnockOut({1, 0, 0});
        EXPECT_TRUE(cow->IgnoresRacers());
        EXPECT_TRUE(slowDown->GetGameObject()->ActiveSelf()) << round;
        EXPECT_TRUE(particles->isPlaying) << round;
        EXPECT_EQ(particles->playCount, round + 1);  // restarted at each knock-over
        cow->Knocked().FixedTick(0.02f);
        EXPECT_NEAR(cow->Knocked().fallTimer, 0.02f, 1e-6) << round;  // restarted at each knock-over
        // The limit of 80 ticks, or 1.6 s, keeps the loop from running forever if the cow never
        // gets up. The state check after it then fails instead.
        for (int i = 0; i < 80 && cow->State() == AnimalStateId::Blackout; ++i) cow->Knocked().FixedTick(0.02f);
        // Once it walks again the cow must stop ignoring racers and hide its effect, or later
        // racers would drive straight through it.
        EXPECT_EQ(cow->State(), AnimalStateId::Walk);
        EXPECT_FALSE(cow->IgnoresRacers());
        EXPECT_FALSE(slowDown->GetGameObject()->ActiveSelf()) << round;
    }
}

TEST_F(TrackPartsTest, ACoinTwoRacersTouchInOneStepCountsOnce) {
    Start();
    auto& ctx = Race().Context();
    GameObject* coin = nullptr;
    // Entries may be empty, so each is tested before its tag is read. There is no break, so the
    // last coin in the list is used.
    for (auto& go : ctx.spawned)
        if (go && go->CompareTag("Gold")) coin = go.Get();
    ASSERT_NE(coin, nullptr);
    auto* collider = coin->GetComponent<engine::Collider>();
    ctx.Find(1)->OnTriggerEnter(collider);
    // Both touches are delivered by hand with no frame in between, as when two racers reach the
    // coin in one physics step. The first takes it, and the second must notice that although the
    // collider is still there.
    ctx.Find(2)->OnTriggerEnter(collider);
    EXPECT_EQ(ctx.Find(1)->Data().goldCount + ctx.Find(2)->Data().goldCount, 1);
    EXPECT_FALSE(coin->ActiveSelf());
}

}  // namespace
