// Furniture purchases against the sandbox game server on 127.0.0.1, on the manual clock: the
// building panel of room 1 (groups [1, 2], [3], [4], [5]; prices 100, 150, 200, 300, 250 coins)
// sends one request per tap and moves only on the server's placement; the prosperity road's claim
// of its reached ranges (100, 200, 300) against the same server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/items/ItemStorageSet.h"
#include "game/clanorder/ClanOrderSettlement.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/prosperity/ProsperityLookup.h"
#include "game/prosperity/ui/ProsperityMainCell.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "game/rooms/RoomProgress.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/kit/AudioController.h"
#include "foundation/components/WrappedSlider.h"
#include "game/kit/ui/TopInfoSlider.h"
#include "game/rooms/FurniturePurchase.h"
#include "game/rooms/ui/RoomBuildingDialog.h"
#include "game/rooms/ui/RoomBuildingPanel.h"
#include "game/rooms/RoomManager.h"
#include "game/items/ui/TreasureRewardDialog.h"
#include "game/items/ui/NotEnoughResTipsDialog.h"
#include "tests/ui/TapButton.h"
#include "engine/ui/Button.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "model/Item.h"
#include "game/clanorder/ui/ClanOrderMainView.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/ProsperityRoad.h"
#include "sandbox/game/ProsperityScenario.h"
#include "sandbox/game/ClanOrderRoad.h"
#include "sandbox/game/ClanOrderScenario.h"
#include "sandbox/game/RoomRoad.h"
#include "sandbox/game/RoomScenario.h"
#include "sandbox/game/SocialClanScenario.h"
#include "ui/dialogs/Dialog.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "tests/game/SandboxGameLink.h"

using sandbox::game::RoomScenario;

namespace {


// Joins a signed-in client to the sandbox server and drives both from the test's thread. The
// server, channel, sender, router and login come from SandboxLinkParts; this class adds the manual
// clock, the room rules and the building panel. A test calls Login, then Open, then taps cells,
// and moves time on with Run or Pump.
class RoomPurchaseTest : public ::testing::Test, protected SandboxLinkParts {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        // Game time moves only when the player is ticked, so animations and time-outs can be
        // checked at chosen moments.
        clock = std::make_shared<engine::ManualClock>();
        player = std::make_unique<engine::Player>(clock);
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        engine::DontDestroyOnLoad(busObject);
        sandbox_link::StartNetwork();
        // The seed must be registered before the user signs in; it gives the account 1000 coins,
        // the exact sum of the five prices of room 1.
        server.SetUserSetup([this](Core::Model::Base::UserData& u) { rooms.Seed(u, 1000); });
        server.SetServerTime(1'700'000'000);
        rooms.Attach(server);
        sandbox_link::SignIn(server, login, 5);
        RequestSender::Instance().Reset();
        // Room documents are read from the packaged resources here, so the expected prices and
        // groups depend on that data. The former loader is kept for TearDown.
        savedLoader = ConfigLoader::AssetFileLoader;
        ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
        ConfigLoader::ClearCache();
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // The list of played sounds belongs to a shared controller and would otherwise carry
        // sounds of an earlier test into Played.
        AudioController::Instance().played.clear();
    }
    // The panel goes first, while the client it talks to still exists. Unwiring needs the player,
    // because its callback pumps frames, so the player is released only near the end.
    void TearDown() override {
        if (panel) engine::DestroyImmediate(panel->GetGameObject());
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        ItemStorageSet::Player() = ItemStorageSet();
        GameData::Reset();
        ConfigLoader::AssetFileLoader = savedLoader;
        ConfigLoader::ClearCache();
        DialogUtil::Destroy();
        player.reset();
        engine::Log::SetConsole(true);
    }
    // One step of the client: tick the engine, then hand over the messages that have arrived. The
    // short real sleep gives the network side time to work while the clock is moved by hand.
    void Frame(float dt = 1.0f / 60.0f) {
        player->Tick(dt);
        channel.DispatchMessageQueue();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    // Pumps until the condition holds or the time is up. With a condition that is always false it
    // becomes a plain wait, which the tests use before checking that nothing more happened.
    bool Pump(const std::function<bool()>& done, double seconds = 10) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.002f, std::chrono::milliseconds(2));
    }
    // Game time, with the link served between frames.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 1.5 seconds gives 90 frames, and a product that
        // lands just below a whole number doesn't lose one.
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) Frame();
    }
    // Waits for both the full sync and the server time before the item storage is built, since
    // that is made from the synced user. A failed assertion leaves only this helper, not the test
    // that called it.
    void Login() {
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll >= 1 && ServerClock::IsSynced(); }));
        ItemStorageSet::Player() = ItemStorageSet::FromUser(GameData::User());
    }
    // Builds the panel without its dialog and replaces its two outward hooks before Show, so no
    // room object or treasure dialog is needed.
    void Open() {
        panel = RoomBuildingPanel::Build(nullptr);
        panel->RoomId = 1;
        panel->openTreasure = [this](int32_t box, const std::vector<public_::Item>& rewards) {
            treasureBox = box;
            treasure = rewards;
            // Game time of the call, compared later with the moment of the placement.
            treasureAt = float(engine::Time::GameTime());
        };
        // Reports the reveal as finished at once. The id is recorded first because done continues
        // the panel's own sequence.
        panel->revealFurniture = [this](int32_t id, std::function<void()> done) {
            reveals.push_back(id);
            done();
        };
        panel->Show();
    }
    // Lists the pieces in cell order, not sorted. A collapsed cell keeps its last id and is still
    // listed.
    std::vector<int32_t> Offered() const {
        std::vector<int32_t> out;
        for (auto* c : panel->Cells()) out.push_back(c->Slot.furnitureId);
        return out;
    }
    // Looks a cell up by the piece it shows now. After a flip the same cell answers to another id,
    // so tests that follow one cell keep the pointer.
    FurnitureItem* Cell(int32_t furnitureId) const {
        for (auto* c : panel->Cells())
            if (c->Slot.furnitureId == furnitureId) return c;
        return nullptr;
    }
    // Counts different operation ids instead of messages, so a purchase re-sent after a lost link
    // is still one request.
    int Requests() const {
        std::map<std::string, int> ops;
        for (const auto& r : server.EventRequests())
            if (r.sendmsgreq().event() == RoomScenario::kEvent) ++ops[r.operation()];
        return int(ops.size());
    }
    // The server's record only; nothing is pushed.
    void SetServerCoins(int64_t count) {
        // The coin item must already be in the server's bag, because the found entry is written
        // through directly.
        server.Update(5, [count](Core::Model::Base::UserData& u) {
            (*u.baseData->items.Find(101))->count = count;
            return std::vector<ws_proto::GeneralMsgData>{};
        });
    }
    int64_t ServerCoins() {
        const auto user = server.User(5);
        const auto* held = user->baseData->items.Find(101);
        return held && *held ? (*held)->count : 0;
    }
    // Taps the cell and waits for the server's answer.
    void Buy(int32_t furnitureId) {
        // Returns once the panel no longer waits for this piece, which is also the case after a
        // refusal; callers check the placement themselves. The flip that follows needs a further
        // Run.
        FurnitureItem* cell = Cell(furnitureId);
        ASSERT_NE(cell, nullptr) << furnitureId;
        cell->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();  // the cell's button
        ASSERT_TRUE(Pump([&] { return !panel->Purchase().Waiting(furnitureId); })) << furnitureId;
    }
    bool Played(const std::string& name) const {
        for (const auto& s : AudioController::Instance().played)
            if (s.name == name) return true;
        return false;
    }

    std::shared_ptr<engine::ManualClock> clock;
    RoomScenario rooms;
    // TearDown destroys the panel this points to, so a test that borrows a dialog's panel has to
    // clear it again.
    RoomBuildingPanel* panel = nullptr;
    std::vector<int32_t> reveals;
    std::vector<public_::Item> treasure;
    int32_t treasureBox = 0;
    float treasureAt = -1;
};

TEST_F(RoomPurchaseTest, EachPurchaseMovesOnlyOnTheServersPlacement) {
    Login();
    Open();
    ASSERT_EQ(Offered(), (std::vector<int32_t>{1, 3, 4}));
    // The pointer is kept across the flip: this very cell shows piece 1 now and piece 2 later.
    FurnitureItem* first = Cell(1);
    first->OnClick();
    first->OnClick();  // a quick second tap
    EXPECT_FALSE(first->Clickable);
    EXPECT_FALSE(first->check->ActiveSelf()) << "nothing plays before the server answers";
    EXPECT_TRUE(reveals.empty());
    // The wait ends when the answer is taken, before the flip and the bar have moved.
    ASSERT_TRUE(Pump([&] { return !panel->Purchase().Waiting(1); }));
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(reveals, std::vector<int32_t>{1});
    EXPECT_TRUE(first->check->ActiveSelf());
    EXPECT_EQ(panel->slider->current, 0) << "the bar moves after the flip";
    // One second covers the flip and a part of the bar's animation, so the value lies between 0
    // and the final 0.2, which is one of five pieces.
    Run(1.0);
    EXPECT_EQ(first->Slot.furnitureId, 2) << "flipped to the group's next piece";
    EXPECT_EQ(panel->slider->current, 1);
    EXPECT_GT(panel->slider->slider->value(), 0.0f);
    EXPECT_LT(panel->slider->slider->value(), 0.2f) << "animating over 1 s";
    Run(1.0);
    EXPECT_FLOAT_EQ(panel->slider->slider->value(), 0.2f);
    EXPECT_TRUE(first->Clickable);
    // The price of 100 is gone on the server and in the client's own bag alike.
    EXPECT_EQ(ServerCoins(), 900);
    EXPECT_EQ(sandbox::RoomRoad::Coins(), 900);

    // Finishes the group [3]. The groups of pieces 2 and 4 already have cells, so the freed middle
    // cell takes piece 5.
    Buy(3);
    Run(1.5);
    EXPECT_EQ(Offered(), (std::vector<int32_t>{2, 5, 4})) << "the first open group that no cell shows or reserves";
    Buy(4);
    Run(1.5);
    EXPECT_FLOAT_EQ(Cell(4)->RectTransform()->sizeDelta.x, 0.0f) << "no group left for it: collapsed";
    // 900 less 200 for piece 3 and 300 for piece 4.
    EXPECT_EQ(ServerCoins(), 400);
    EXPECT_EQ(rooms.Placed(), (std::vector<std::string>{"1:1", "1:3", "1:4"}));
    EXPECT_TRUE(Played("SFX_Pop_Bubble_Single_1"));
}

TEST_F(RoomPurchaseTest, TooLittleToPayShowsTheTipAndSendsNothing) {
    SetServerCoins(50);  // before the login: the client learns it from the sync
    Login();
    Open();
    // Piece 1 costs 100 and the client knows of only 50, so the tap is stopped on the client.
    ASSERT_TRUE(TapButton(Cell(1)->GetGameObject(), ""));
    Pump([] { return false; }, 0.1);
    NotEnoughResTipsDialog* tip = nullptr;
    // Searches the whole dialog stack, so the tip is found wherever it stands in it.
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* t = dynamic_cast<NotEnoughResTipsDialog*>(d)) tip = t;
    ASSERT_NE(tip, nullptr) << "the packaged tip shows, not nothing";
    EXPECT_EQ(tip->dialogContext->ResourceType, 1) << "the coin the furniture costs";
    EXPECT_TRUE(Played("SFX_UI_Button_Fail"));
    EXPECT_EQ(Requests(), 0);
    EXPECT_TRUE(Cell(1)->Clickable);
    ASSERT_TRUE(TapButton(tip->GetGameObject(), "Frame/Back"));
    Pump([] { return false; }, 0.1);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<NotEnoughResTipsDialog>());
}

TEST_F(RoomPurchaseTest, ARefusalOrSilenceLeavesTheCellAsItWas) {
    Login();
    Open();
    // Changed after the login and without a push, so the client still believes it has 1000 coins
    // and sends the request.
    SetServerCoins(10);  // fewer than the client believes: the server refuses
    engine::LogCapture log;
    Buy(1);
    EXPECT_EQ(panel->Purchase().LastError(), RoomScenario::kErrShort);
    EXPECT_TRUE(Cell(1)->Clickable);
    EXPECT_FALSE(Cell(1)->check->ActiveSelf());
    // A refused purchase must leave no trace in the client's record, or the next offers would be
    // wrong.
    EXPECT_FALSE(RoomProgress::IsPlaced(1, 1));
    EXPECT_TRUE(reveals.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));

    // Silence: after the time-out the cell is tappable again.
    sandbox::GameServer::Faults faults;
    faults.dropRequests = true;
    server.SetFaults(faults);
    Cell(3)->OnClick();
    // The two runs bracket the time-out: still waiting after 9.5 seconds, tappable again by 10.5.
    Run(9.5);
    EXPECT_FALSE(Cell(3)->Clickable);
    Run(1.0);
    EXPECT_TRUE(Cell(3)->Clickable);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no answer in time"));
    // Neither the refused piece 1 nor the unanswered piece 3 has changed the offers.
    EXPECT_EQ(Offered(), (std::vector<int32_t>{1, 3, 4}));
}

TEST_F(RoomPurchaseTest, APurchaseLostWithTheLinkIsPlacedAndChargedOnce) {
    Login();
    Open();
    sandbox::GameServer::Faults faults;
    // Breaks the link around the purchase before the client has its acknowledgement, so the client
    // can't know whether it was carried out and has to send again.
    faults.dropBeforeAck = RoomScenario::kEvent;
    server.SetFaults(faults);
    Cell(1)->OnClick();
    // The queue empties once the send is settled; the placement itself is still to come, which is
    // why a second wait follows.
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }, 20));
    ws_proto::GeneralMsgData later;
    later.set_event("game.noop");
    later.set_errcode(1);
    server.PushSequenced(5, later);  // a later push makes the client pull the kept answer
    ASSERT_TRUE(Pump([&] { return RoomProgress::IsPlaced(1, 1) && !panel->Purchase().Waiting(1); }, 10));
    // Groups the sends by operation id. One key with a count of at least 2 means the retry reused
    // its id, which lets the server recognise the repeat.
    std::map<std::string, int> sends;
    for (const auto& req : server.EventRequests())
        if (req.sendmsgreq().event() == RoomScenario::kEvent) ++sends[req.operation()];
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_GE(sends.begin()->second, 2) << "re-sent with the same operation";
    EXPECT_EQ(rooms.Placed().size(), 1u);
    // The piece costs 100, so 800 here would mean that the repeat was charged as well.
    EXPECT_EQ(ServerCoins(), 900);
    EXPECT_EQ(reveals, std::vector<int32_t>{1}) << "the purchase took the late answer";
}

TEST_F(RoomPurchaseTest, TheLastPieceFinishesTheRoomAndOpensItsTreasure) {
    Login();
    Open();
    // The order matters: 2 is offered only after 1, and 5 only after a cell is freed by 3. The run
    // after each purchase lets the flip finish, so the next piece has a cell before it's tapped.
    for (int32_t id : {1, 3, 4, 2}) {
        Buy(id);
        Run(1.5);
    }
    EXPECT_FALSE(panel->clickMask->ActiveSelf());
    Buy(5);
    // The mask goes up with the answer for the last piece and blocks taps while the treasure is
    // pending.
    EXPECT_TRUE(panel->clickMask->ActiveSelf());
    const float placedAt = float(engine::Time::GameTime());
    // 0.9 seconds is just short of the delay and the next 0.2 carries it past.
    Run(0.9);
    EXPECT_EQ(treasureBox, 0) << "a second after the reveal";
    Run(0.2);
    EXPECT_EQ(treasureBox, 900105);
    // The tolerance is three frames of a sixtieth of a second.
    EXPECT_NEAR(treasureAt - placedAt, 1.0f, 0.05f);
    ASSERT_EQ(treasure.size(), 1u);
    // The reward item handed over is 9001, while the box to open is 900105.
    EXPECT_EQ(treasure[0].id(), 9001);
    EXPECT_EQ(treasure[0].type(), 5);
    const auto* data = RoomProgress::FindData(1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->claimState.Value(), 1);
    ASSERT_NE(RoomProgress::GetCurrentRoom(), nullptr);
    EXPECT_EQ(RoomProgress::GetCurrentRoom()->id, 2) << "the server opened the next room";
    // 100, 150, 200, 300 and 250 add up to the 1000 coins of the seed.
    EXPECT_EQ(ServerCoins(), 0);
}

TEST_F(RoomPurchaseTest, TheRoadBuysTheOfferedPieceAndPrintsEachStep) {
    Login();
    std::vector<std::string> lines;
    // The road gets this fixture's Frame as its step, so it works over the same link without a
    // panel; the second callback collects its output.
    sandbox::RoomRoad road([this] { Frame(); }, [&](const std::string& l) { lines.push_back(l); });
    const auto r = road.BuyOffered();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.offered, (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(r.coinsAfter, 900);
    // Stops the test before the lines are indexed if the road printed fewer.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "room: room 1 offers [1, 3, 4]");
    EXPECT_EQ(lines[1], "request: room.furniture.buy {roomId 1, furnitureId 1}");
    EXPECT_EQ(lines[2], "reply: placed room 1 furniture 1");
    EXPECT_EQ(lines[3], "records: room 1 claim 0 placed [1]");
    EXPECT_EQ(lines[4], "bag: coins 900 (-100)");
}

// Adds the activity service and the prosperity rules to the signed-in client of the base fixture.
class ProsperityClaimTest : public RoomPurchaseTest {
protected:
    void SetUp() override {
        // The base comes first: it prepares the server that the scenarios attach to and the sender
        // that claims go through.
        RoomPurchaseTest::SetUp();
        ActivityMgr::BindData(nullptr);
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        // Activities are served before prosperity attaches, which works on top of them.
        activities.Serve(server, 5);
        prosperity.Attach(server, 5, &activities);
    }
    void TearDown() override {
        // The sender's lambda holds this fixture, so it's cleared before the base takes the link
        // apart.
        ActivityMsgHandler::Sender = nullptr;
        ClanOrderSettlement::Sender = nullptr;
        RoomPurchaseTest::TearDown();
        ActivityMgr::BindData(nullptr);
    }
    // Runs one complete claim. Its output is added to the lines already there, so a test that
    // checks by index clears them first.
    sandbox::ProsperityRoad::Report Claim() {
        sandbox::ProsperityRoad road([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
        return road.ClaimReached();
    }
    // Counts every claim message received, re-sends included, unlike Requests, which groups by
    // operation.
    int Claims() const {
        int n = 0;
        for (const auto& r : server.EventRequests()) n += r.sendmsgreq().event() == "activity.claim";
        return n;
    }
    sandbox::game::ActivityScenario activities;
    sandbox::game::ProsperityScenario prosperity;
    std::vector<std::string> lines;
};

TEST_F(ProsperityClaimTest, TheReachedRangesAreClaimedOnceEach) {
    Login();
    // Progress arrives with the sync of activities, which may come after the login is complete, so
    // it's awaited separately.
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetActivityProgress().second != nullptr; }));
    auto r = Claim();
    EXPECT_EQ(r.asked, 0) << "nothing reached";
    EXPECT_EQ(Claims(), 0);

    // Raise adds to the total: 0 to 150 here, and 200 more gives 350 below.
    prosperity.Raise(server, 5, 150);
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetTotalProsperity() == 150; }));
    lines.clear();
    r = Claim();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(lines.at(0), "prosperity: 150, claimed stage 0, reached stage 1");
    EXPECT_EQ(lines.at(1), "request: activity.claim {claimType 1, taskClaim{taskStage 1}}");
    EXPECT_EQ(lines.at(2), "reply: claimed stage 1");
    EXPECT_EQ(lines.at(3), "bag: coins 1010 (+10)");

    // 1 -> 3 grants ranges 2 and 3 once each.
    prosperity.Raise(server, 5, 200);
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetTotalProsperity() == 350; }));
    r = Claim();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.asked, 3);
    // A single request for stage 3 pays ranges 2 and 3 together, 50 coins on top of the 10 from
    // the first range.
    EXPECT_EQ(r.coinsAfter - r.coinsBefore, 50);
    EXPECT_EQ(prosperity.Grants(), 3);
    EXPECT_EQ(prosperity.ClaimStage(), 3);
    EXPECT_EQ(Claim().asked, 0) << "every range claimed";
    // Claim ran four times, but only the two with something newly reached sent a message.
    EXPECT_EQ(Claims(), 2);
}

TEST_F(ProsperityClaimTest, TheRoadDialogClaimsTheTappedReachedRangeOnceAndOpensOneBox) {
    Login();
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetActivityProgress().second != nullptr; }));
    prosperity.Raise(server, 5, 150);
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetTotalProsperity() == 150; }));
    ASSERT_TRUE(Claim().ok);  // stage 1 claimed
    std::vector<int64_t> boxes;
    // Replaces the reward display and notes the number of items per box. It refers to a local
    // vector, so it's removed again at the end of the test.
    RewardPresenter::SetPresenter([&](const std::vector<public_::Item>& items, const auto&, const std::string&) {
        boxes.push_back(static_cast<int64_t>(items.size()));
    });
    ProsperityMainDialog::RegisterTemplate();
    auto* go = engine::Instantiate("Dialog/ProsperityMainDialog");
    auto* dialog = go->GetComponent<ProsperityMainDialog>();
    Frame();
    dialog->ShowWithContext(nullptr);
    ProsperityMainPanel* panel = dialog->prosperityMainPanel;
    std::vector<int32_t> progs;
    for (const auto& c : panel->cells) progs.push_back(c->Reward->prog);
    // The cells run from the highest range down, so index 1, the focus checked next, is the 200
    // range that follows the claimed 100.
    EXPECT_EQ(progs, (std::vector<int32_t>{300, 200, 100}));
    EXPECT_EQ(panel->FindFocusIndex(false), 1);
    Pump([] { return false; }, 0.7);
    // Only cells that are currently visible are searched; a stage scrolled out of view would get
    // no tap.
    auto tap = [&](int32_t stage) {
        for (int v = 0; v < panel->adapter->VisibleItemsCount(); ++v) {
            auto* h = panel->adapter->GetItemViewsHolder(v);
            if (h->cell && h->cell->GetRange() && h->cell->GetRange()->claimStage == stage) h->cell->View->OnCellClick();
        }
    };

    // At 250 the second range is reached and the third, at 300, stays locked.
    prosperity.Raise(server, 5, 100);
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetTotalProsperity() == 250; }));
    const int before = Claims();
    tap(1);
    tap(3);
    Pump([&] { return sender.QueueLength() == 0; });
    EXPECT_EQ(Claims(), before) << "claimed and locked cells send nothing";
    tap(2);
    tap(2);  // a second quick tap before the reply: the server grants the range once
    // At least one, because the second quick tap may send a message of its own; what must stay
    // single is the grant and the box.
    ASSERT_TRUE(Pump([&] { return Claims() >= before + 1; }));
    const auto requests = server.EventRequests();
    EXPECT_EQ(requests.back().sendmsgreq().event(), "activity.claim");
    ASSERT_TRUE(Pump([&] { return !boxes.empty(); }));
    // Leaves time for a second answer, which would show up as an extra grant or box.
    Pump([] { return false; }, 0.5);
    EXPECT_EQ(prosperity.ClaimStage(), 2);
    EXPECT_EQ(prosperity.Grants(), 2);
    EXPECT_EQ(boxes.size(), 1u);
    // Taken after both taps have settled, so any later increase comes from the tap on the claimed
    // cell.
    const int sent = Claims();
    tap(2);  // now claimed
    Pump([] { return false; }, 0.3);
    EXPECT_EQ(Claims(), sent);
    EXPECT_EQ(boxes.size(), 1u);
    dialog->OnAppBackButton();
    engine::DestroyImmediate(go);
    RewardPresenter::SetPresenter(nullptr);
}

TEST_F(ProsperityClaimTest, AStageTheServerHasNotReachedIsRefused) {
    Login();
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetActivityProgress().second != nullptr; }));
    prosperity.Raise(server, 5, 250);
    ASSERT_TRUE(Pump([] { return ProsperityLookup::GetTotalProsperity() == 250; }));
    auto [basic, task] = ProsperityLookup::GetActivityProgress();
    ASSERT_TRUE(basic && task);
    // Calls the request directly, past the check of what is reached, so that the server's own rule
    // is tested: 250 is short of the 300 for stage 3.
    ActivityMsgHandler::ActivityClaimTaskReq(*basic, *task, 3);  // 300 not reached
    ASSERT_TRUE(Pump([&] { return sender.QueueLength() == 0; }));
    Pump([] { return false; }, 0.2);
    EXPECT_EQ(prosperity.ClaimStage(), 0);
    EXPECT_EQ(prosperity.Grants(), 0);
    // The client's stage must not run ahead of the server's, or the range would look claimed
    // without a payment.
    EXPECT_EQ(task->ClaimStage.Value(), 0);
    EXPECT_EQ(ServerCoins(), 1000);
}

}  // namespace

namespace {

// The clan order road through the sandbox game server's clan rules.
class ClanOrderClaimTest : public RoomPurchaseTest {
protected:
    void SetUp() override {
        RoomPurchaseTest::SetUp();
        ActivityMgr::BindData(nullptr);
        ActivityMsgHandler::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        // Rank rewards have a sender of their own; both go through the same queue.
        ClanOrderSettlement::Sender = [this](ws_proto::Req r) { sender.Enqueue(std::move(r)); };
        // The user has to be in a clan before the order rules attach for that user.
        rules.Seed("5", "clan-1");
        order.Attach(server, 5);
    }
    void TearDown() override {
        ActivityMsgHandler::Sender = nullptr;
        ClanOrderSettlement::Sender = nullptr;
        RoomPurchaseTest::TearDown();
        ActivityMgr::BindData(nullptr);
    }
    // Clears the output first, so indexes and back() refer to this claim alone.
    sandbox::ClanOrderRoad::Report Claim() {
        lines.clear();
        sandbox::ClanOrderRoad road([this] { Frame(); }, [this](const std::string& l) { lines.push_back(l); });
        return road.ClaimReached();
    }
    sandbox::game::SocialClanScenario rules;
    // Built from rules, so it must stay declared after it.
    sandbox::game::ClanOrderScenario order{rules};
    std::vector<std::string> lines;
};

TEST_F(ClanOrderClaimTest, TheRoadClaimsTheReachedStagesOnceAndPrintsEachStep) {
    Login();
    ASSERT_TRUE(Pump([] { return ActivityMgr::GetActivityDataByTemple(11) != nullptr; }));
    auto r = Claim();
    ASSERT_TRUE(r.ok) << r.error;
    // Progress 250 reaches the stages 100 and 200. Both are asked for in one request that names
    // the higher one.
    EXPECT_EQ(r.asked, 2);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "clan order: progress 250, claimed 0, stages [100, 200, 300]");
    EXPECT_EQ(lines[1], "tap: chest 200");
    EXPECT_EQ(lines[2], "request: activity.claim {claimType 1, taskClaim{taskId 2, taskStage 2}}");
    EXPECT_EQ(lines[3], "reply: claimed up to 200");
    EXPECT_EQ(lines[4], "chests: 100 Open_Idle, 200 Open_Idle, 300 Close_Idle");
    EXPECT_EQ(lines[5], "bag: coins 1030 (+30)");
    EXPECT_EQ(order.ClaimedStages("5"), 2);

    // Nothing reached beyond: nothing sent.
    const size_t requests = server.EventRequests().size();
    // The third stage needs 300, so this call stops on the client and the server's request count
    // stays as it was.
    r = Claim();
    EXPECT_EQ(r.asked, 0);
    EXPECT_EQ(lines.back(), "clan order: progress 250, claimed 200, stages [100, 200, 300], nothing to claim");
    EXPECT_EQ(server.EventRequests().size(), requests);

    // Raised to 350: the third stage alone is granted.
    order.Raise(server, 5, 100);
    ASSERT_TRUE(Pump([] {
        // Checks each link before following it, because the activity or the task may be absent
        // while the update is on its way.
        auto a = ActivityMgr::GetActivityDataByTemple(11);
        auto t = a ? a->TaskDict.Find(2) : nullptr;
        return t && *t && (*t)->CurProg.Value() == 350;
    }));
    r = Claim();
    ASSERT_TRUE(r.ok) << r.error;
    // The coins go from 1030 to 1060; stages claimed earlier aren't paid again.
    EXPECT_EQ(r.coinsAfter - r.coinsBefore, 30);
    EXPECT_EQ(order.ClaimedStages("5"), 3);
}

// A waiting rank reward is settled when the order view opens; the server pays it once.
TEST_F(ClanOrderClaimTest, OpeningTheOrderSettlesAWaitingRankRewardOnce) {
    // Offered before the login, so the waiting reward is part of the first sync.
    order.OfferRankReward(server, 5, 3);
    Login();
    ASSERT_TRUE(Pump([] { return ActivityMgr::GetActivityDataByTemple(11) != nullptr; }));
    // A reference to the client's live record, so the checks below see what the settlement wrote.
    auto& record = *GameData::User().guildData->guildOrder;
    ASSERT_EQ(record.canClaimPid.Value(), 3);

    std::vector<std::vector<public_::Item>> boxes;
    // The display hook is static and outlives the view; the saved one is put back at the end.
    const auto savedBox = ClanOrderMainView::ShowRewardBox;
    // Stands in for a player who closes the box immediately: the items are noted, then closed lets
    // the view go on.
    ClanOrderMainView::ShowRewardBox = [&](const std::vector<public_::Item>& items, const std::string&, std::function<void()> closed) {
        boxes.push_back(items);
        if (closed) closed();
    };
    auto settlements = [this] {
        int n = 0;
        for (const auto& r : server.EventRequests()) n += r.sendmsgreq().event() == "guild.rank.settlement";
        return n;
    };
    engine::GameObject* root = engine::GameObject::Create("ClanOrder");
    ClanOrderMainView* view = ClanOrderMainView::Build(*root);
    // No tap is made: opening the view is enough to send the settlement.
    view->Init();
    EXPECT_TRUE(Pump([&] { return !boxes.empty(); }));
    EXPECT_EQ(settlements(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_EQ(boxes[0].size(), 1u);
    EXPECT_EQ(boxes[0][0].count(), sandbox::game::ClanOrderScenario::kRankRewardCoins);
    // The waiting id is cleared and kept as the settled one, which is what stops the next opening
    // from asking again.
    EXPECT_EQ(record.canClaimPid.Value(), 0);
    EXPECT_EQ(record.settlementPid.Value(), 3);
    EXPECT_EQ(ServerCoins(), 1000 + sandbox::game::ClanOrderScenario::kRankRewardCoins);
    EXPECT_EQ(server.User(5)->guildData->guildOrder->canClaimPid.Value(), 0);

    // Nothing waits now: opening again sends nothing, a stray request is refused and pays nothing.
    engine::DestroyImmediate(root);
    root = engine::GameObject::Create("ClanOrder");
    ClanOrderMainView::Build(*root)->Init();
    Run(0.2);
    EXPECT_EQ(settlements(), 1);
    int32_t refused = 0;
    // Catches the error code of the answer. It writes to a local, so it's unsubscribed before the
    // test ends.
    const uint64_t sub = router.Subscribe("game.guild.rank.settlement", [&](const ws_proto::GeneralMsgData& m) { refused = m.errcode(); });
    // Sent without a view, past the client's own check, so the refusal comes from the server.
    ClanOrderSettlement::RequestSettlement();
    EXPECT_TRUE(Pump([&] { return refused != 0; }));
    router.Unsubscribe("game.guild.rank.settlement", sub);
    EXPECT_EQ(refused, sandbox::game::ClanOrderScenario::kErrNothing);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ServerCoins(), 1000 + sandbox::game::ClanOrderScenario::kRankRewardCoins);
    engine::DestroyImmediate(root);
    ClanOrderMainView::ShowRewardBox = savedBox;
}

}  // namespace

namespace {

// The whole room screen against the server: the dialog's building panel buys room 1's pieces,
// the finished room's treasure opens with the server's box, closing it shows the visit with the
// next-room offer, which enters room 2.
class RoomScreenPurchaseTest : public RoomPurchaseTest {};

TEST_F(RoomScreenPurchaseTest, FurnishingTheFirstRoomEndsInItsTreasureAndTheNextRoom) {
    Login();
    RoomBuildingDialog::RegisterTemplate();
    // Opened through the dialog stack, so the treasure can later be found on top of it.
    auto* dialog = DialogUtil::ShowDialog<RoomBuildingDialog>(nullptr, DialogShowOption::kStack, RoomBuildingDialog::kDialogName);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->RoomId, 1);
    // Borrowed from the dialog so that Offered, Cell and Buy work on it. The hooks that Open
    // replaces stay as the dialog set them, so the real treasure dialog appears.
    panel = dialog->roomBuildingPanel;
    EXPECT_EQ(Offered(), (std::vector<int32_t>{1, 3, 4}));
    for (int32_t id : {1, 3, 4, 2}) {
        Buy(id);
        Run(1.5);
    }
    Buy(5);
    Run(1.1);  // the reveal reports at once without a room object, the treasure a second later
    auto* treasure = dynamic_cast<TreasureRewardDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(treasure, nullptr);
    ASSERT_EQ(treasure->dialogContext->Rewards.size(), 1u);
    EXPECT_EQ(treasure->dialogContext->Rewards[0].id(), 9001);
    // The box needs this time to arrive; its button takes taps only afterwards.
    Run(1.1);
    EXPECT_TRUE(treasure->arrived);
    EXPECT_TRUE(treasure->tapButton->interactable);
    treasure->OnClickNext();  // opens (the box model is not there: at once)
    Run(1.5);
    EXPECT_EQ(treasure->state, TreasureBoxState::OpenOver);
    EXPECT_FALSE(treasure->views.empty());
    // The first call opened the box; this one, in the OpenOver state, closes the dialog and leads
    // to the visit.
    treasure->OnClickNext();
    Run(0.6);
    EXPECT_TRUE(dialog->roomVisitPanel->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(panel->clickMask->ActiveSelf());
    // The offer of the next room appears some time after the visit panel itself.
    Run(1.5);
    EXPECT_TRUE(dialog->roomVisitPanel->nextHouse->GetGameObject()->ActiveSelf());
    dialog->roomVisitPanel->OnNextHouse();
    // The same dialog moves on to room 2 and shows its building panel again instead of opening a
    // new dialog.
    EXPECT_EQ(dialog->RoomId, 2);
    EXPECT_EQ(dialog->Room->RoomId(), 2);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    dialog->Close();
    // The panel belongs to the dialog just closed, so TearDown must not find it here and destroy
    // it.
    panel = nullptr;
}

}  // namespace
