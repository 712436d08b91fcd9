// The frame over a locked tile: the deposit loop's pacing and ticks, a tile with nothing to pay,
// a loop that runs dry under the player, a visit that never settles, and the requirement that
// the frame shows.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/audio/Audio.h"
#include "game/app/GameOptions.h"
#include "game/kit/CharacterAudioManager.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/survival/TileEntity.h"
#include "game/survival/ui/TileEntityUpgrade.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Component.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

namespace homeland_views_test {
namespace {

constexpr int32_t kLockedTile = 3;  // configured without a cost, not in the record
constexpr int32_t kWood = 201;
// One step is well below the shortest paced gap of 0.03 s, so paced deposits can be told from
// those made every frame.
constexpr float kDt = 0.005f;

class TileFrameTest : public HomelandSceneTest {
protected:
    TileFrameTest() {
        // Registered in the constructor because LockedTileTest replaces SetUp without calling this
        // class's version; this way its tests have the dialog too.
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
    }
    void SetUp() override { Enter(); }

    // Makes a frame on its own, not tied to a tile entity of the land. A cost of 0 leaves the
    // required items empty. The tests that build several in a loop destroy each one before the
    // next.
    TileEntityUpgrade* Frame(int64_t cost) {
        auto* go = engine::GameObject::Create("TileFrame");
        auto* frame = go->AddComponent<TileEntityUpgrade>();
        auto data = std::make_unique<TileUnlockInvestModel>();
        data->TileId = kLockedTile;
        if (cost > 0) data->Entry.requiredItems.Set(kWood, cost);
        frame->Init(std::move(data));
        return frame;
    }
    // Game times at which the first cost's progress moved, while the player stands.
    std::vector<float> DepositTimes(TileEntityUpgrade* frame, float seconds) {
        // Steps the frames by hand and notes the game time whenever the shown amount differs from
        // the frame before. Several items moved within one frame give a single entry.
        std::vector<float> times;
        int64_t last = 0;
        for (float t = 0; t < seconds; t += kDt) {
            frames->Tick(kDt);
            const int64_t now = frame->Tile()->investedShown[kWood];
            if (now != last) times.push_back(static_cast<float>(engine::Time::GameTime()));
            last = now;
        }
        return times;
    }
    // The mean of the gaps is the span from first to last divided by the number of gaps, one less
    // than the number of times. Fewer than two times have no gap and give 0.
    static float MeanGap(const std::vector<float>& times) {
        return times.size() < 2 ? 0 : (times.back() - times.front()) / static_cast<float>(times.size() - 1);
    }
};

TEST_F(TileFrameTest, SmallCostsArePacedLargerOnesMoveEveryFrame) {
    struct Case {
        int64_t cost;
        // 20 is the last paced cost: at 21 the amount moves with every step, so the expected gap
        // is the step itself.
        float gap;
    } cases[] = {{10, 0.1f}, {20, 0.03f}, {21, kDt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cost);
        // Every round starts from the same stock, whatever the one before has paid.
        ItemStorageAccess::SetCount(kWood, 200);
        TileEntityUpgrade* frame = Frame(c.cost);
        frame->OnActorEnter(player);
        const auto times = DepositTimes(frame, 0.3f);
        ASSERT_GE(times.size(), 3u);
        // Deposits can only land on a step of 0.005 s, so the tolerance is a little more than one
        // step.
        EXPECT_NEAR(MeanGap(times), c.gap, 0.006f);
        frame->OnActorExit(player);
        // Removed at once, so that the old frame takes no part in the next round's ticks.
        engine::DestroyImmediate(frame->GetGameObject());
    }
}

// The ticks play on the player's own tick sources, at the pitch the loop sets on them.
TEST_F(TileFrameTest, TicksQuickenAndThePitchRisesAsTheTileFills) {
    // The options are shared by the whole process, so the old value is put back at the end.
    const bool savedSfx = GameOptions::Instance().sfxOn;
    GameOptions::Instance().sfxOn = true;
    // The clip is shorter than the quickest gap of 0.05 s, so a tick has ended before the next one
    // is due.
    engine::audio::AudioClips::Register(TileEntityUpgrade::kTick, 0.03f);
    ItemStorageAccess::SetCount(kWood, 1000);
    CharacterAudioManager* audio = player->Audio();  // the character's own sound pools
    ASSERT_NE(audio, nullptr);
    // Adds up the tick's plays over all the sources, as the next tick may be played by another
    // one.
    const auto ticksPlayed = [&] {
        size_t n = 0;
        for (const auto* s : audio->TickSources())
            for (const auto& p : s->played) n += p.clip == TileEntityUpgrade::kTick;
        return n;
    };
    TileEntityUpgrade* frame = Frame(400);
    frame->OnActorEnter(player);
    std::vector<float> ticks;
    size_t seen = 0;
    float maxPitch = 0;
    // Plays counted per source: the one whose count has grown since the last frame played the
    // newest tick.
    std::vector<size_t> playedBy(audio->TickSources().size(), 0);
    const engine::audio::AudioSource* last = nullptr;  // the source of the latest tick
    for (float t = 0; t < 3.0f; t += kDt) {
        frames->Tick(kDt);
        // Compared only while the loop runs, since leaving the tile sets the sources back to a
        // pitch of 1.
        if (last && frame->Allocating()) {
            EXPECT_NEAR(last->pitch, frame->pitch, 0.05f) << "the tick's own source carries the loop's pitch";
        }
        for (size_t i = 0; i < playedBy.size(); ++i)
            if (audio->TickSources()[i]->played.size() > playedBy[i]) {
                playedBy[i] = audio->TickSources()[i]->played.size();
                last = audio->TickSources()[i];
                EXPECT_FLOAT_EQ(last->volume, 1.0f);
            }
        const size_t n = ticksPlayed();
        // A frame adds at most one time, even if more than one tick played in it.
        if (n > seen) ticks.push_back(static_cast<float>(engine::Time::GameTime()));
        seen = n;
        maxPitch = std::max(maxPitch, frame->pitch);
        EXPECT_GE(frame->pitch, 1.0f);
        if (frame->Allocating()) {
            EXPECT_FLOAT_EQ(audio->PitchValue(), frame->pitch);
        }
    }
    ASSERT_GE(ticks.size(), 10u);
    // The gap shrinks from 0.15 s at the start to 0.05 s at the end, so the last ticks come three
    // times as fast as the first.
    EXPECT_NEAR(ticks[1] - ticks[0], 0.15f, 0.01f);
    EXPECT_NEAR(ticks.back() - ticks[ticks.size() - 2], 0.05f, 0.01f);
    EXPECT_LE(maxPitch, 3.0f);
    // The lower bound shows that the pitch really climbs nearly to its limit of 3 and does not
    // merely stay under it.
    EXPECT_GT(maxPitch, 2.8f);
    EXPECT_EQ(frame->Tile()->investedShown[kWood], 400);
    const auto sounds = engine::EffectJournal::Names(engine::EffectJournal::Kind::Sound);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string(TileEntityUpgrade::kTick)), 0)
        << "no tick through the shared sounds";
    frame->OnActorExit(player);
    // The sources belong to the character and outlive the visit, so leaving has to restore both
    // the manager's pitch and that of every source.
    EXPECT_FLOAT_EQ(audio->PitchValue(), 1.0f);
    for (const auto* s : audio->TickSources()) EXPECT_FLOAT_EQ(s->pitch, 1.0f);
    GameOptions::Instance().sfxOn = savedSfx;
    engine::audio::AudioClips::Clear();
}

// No required item, or one of amount 0: nothing to divide by, no loop; settling on it sends the
// unlock alone, with nothing invested.
TEST_F(TileFrameTest, ATileWithoutACostRunsNoLoop) {
    // The operations of both rounds pile up in the same record, so the expected number grows by
    // one a round.
    size_t sent = 0;
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed);
        TileEntityUpgrade* frame = Frame(0);
        if (listed) {
            frame->Tile()->Entry.requiredItems.Set(kWood, 0);
            // Init has already read the entry, so a later change to it needs a refresh to take
            // effect.
            frame->RefreshState();
        }
        frame->OnActorEnter(player);
        // Gives the player time to settle on the tile; a visit that ends before that sends
        // nothing.
        Frames(30);
        EXPECT_FALSE(frame->Allocating());
        EXPECT_FLOAT_EQ(frame->pitch, 1.0f);
        frame->OnActorExit(player);
        const auto ops = OperationsOf(public_::ElementOperateUnlockTile);
        ASSERT_EQ(ops.size(), ++sent);
        EXPECT_TRUE(ops.back().operatemap().at(kLockedTile).investmap().empty());
        EXPECT_FALSE(ops.back().isfill());
        EXPECT_EQ(Held(kWood), 200);
        engine::DestroyImmediate(frame->GetGameObject());
    }
}

TEST_F(TileFrameTest, RunningDryUnderThePlayerCommitsAndShakes) {
    ItemStorageAccess::SetCount(kWood, 5);
    TileEntityUpgrade* frame = Frame(20);
    frame->OnActorEnter(player);
    // At 0.03 s an item the 5 wood are gone after about 0.15 s, which leaves ample time for the
    // commit, the shake and the dialog.
    Seconds(1.0f);
    EXPECT_FALSE(frame->Allocating());
    auto ops = OperationsOf(public_::ElementOperateUnlockTile);
    // The commit comes without OnActorExit: running out of wood ends the loop while the player is
    // still on the tile.
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].operatemap().at(kLockedTile).investmap().at(kWood), 5);
    const auto effects = engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect);
    EXPECT_NE(std::find(effects.begin(), effects.end(), TileEntityUpgrade::kShake), effects.end());
    // The topmost dialog may be of another kind or missing; the cast gives null in both cases, and
    // the assertion stops the test before it is used.
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    EXPECT_EQ(protocol::ItemKeyOf(fill->dialogContext->LackItems[0]), kWood);
}

TEST_F(TileFrameTest, LeavingBeforeLettingGoPaysNothing) {
    ItemStorageAccess::SetCount(kWood, 200);
    TileEntityUpgrade* frame = Frame(20);
    // With the stick held the player is on the tile but does not count as standing, so the deposit
    // loop has no reason to start.
    stick->DriverPress({0, 1});
    frame->OnActorEnter(player);
    Frames(30);
    EXPECT_FALSE(frame->standing);
    // The exit has to come before the release: letting go afterwards must not start a payment for
    // a tile already left.
    frame->OnActorExit(player);
    stick->DriverRelease();
    Frames(5);
    EXPECT_FALSE(frame->Allocating());
    EXPECT_TRUE(OperationsOf(public_::ElementOperateUnlockTile).empty());
    EXPECT_EQ(Held(kWood), 200);
}

using ConditionCfg = ::Core::Model::Component::Condition::ConditionCfg;

// Builds a condition that is met once the current value is at least the given one, so "land_pg"
// with 0 holds from the start. checkId names the tile or element asked about and source the land
// type; "player_lv" needs neither.
std::shared_ptr<ConditionCfg> Condition(const char* key, int64_t value, int32_t checkId = 0, int32_t source = 0) {
    auto c = std::make_shared<ConditionCfg>();
    c->Key = key;
    c->Expr = ">=";
    c->Value = value;
    c->CheckId = checkId;
    c->Source = source;
    return c;
}

// A frame with its four displays and its white frame.
class TileRequirementTest : public TileFrameTest {
protected:
    // Hides the base class's Frame. The displays, the white frame and the fill-up root are
    // attached before Init, because Init already decides which of them to show.
    TileEntityUpgrade* Frame(int64_t cost, std::vector<std::shared_ptr<ConditionCfg>> conditions) {
        auto* go = engine::GameObject::Create("TileFrame");
        auto* frame = go->AddComponent<TileEntityUpgrade>();
        // Going through the addresses of the four members lets one loop both create the children
        // and fill the fields.
        for (TileUpgradeState** state : {&frame->coinState, &frame->homeLevelState, &frame->tileProgState, &frame->playerLevelState}) {
            auto* child = engine::GameObject::Create("State", go->GetTransform());
            *state = child->AddComponent<TileUpgradeState>();
            (*state)->resourceIcon = child->AddComponent<engine::SpriteRenderer>();
            (*state)->resourceText = child->AddComponent<engine::ui::Text>();
        }
        frame->whiteFrame = engine::GameObject::Create("White", go->GetTransform())->AddComponent<engine::SpriteRenderer>();
        frame->fillUpRoot = engine::GameObject::Create("FillUp", go->GetTransform());
        auto data = std::make_unique<TileUnlockInvestModel>();
        data->TileId = kLockedTile;
        if (cost > 0) data->Entry.requiredItems.Set(kWood, cost);
        data->Entry.condList = std::move(conditions);
        frame->Init(std::move(data));
        return frame;
    }
    static bool Shown(const engine::Component* c) { return c->GetGameObject()->ActiveSelf(); }
    static const std::string& TextOf(const TileUpgradeState* s) { return s->resourceText->text; }
    // Conditions about a tile, an element or the progress name their land by its type, so the
    // tests take it from the land they have entered.
    int32_t Source() { return Land().LandType; }
};

// Nothing while a prerequisite tile is locked; a blocking condition in its own display (the
// land's progress as count/needed, the player level, any other by its value); else the cost.
TEST_F(TileRequirementTest, TheFrameShowsWhatStandsInTheWay) {
    // The values index the displays array below, so the two must keep the same order; kNoDisplay
    // stands for the null entry, which the loop over the displays skips.
    enum Display { kNoDisplay, kCoinDisplay, kOtherDisplay, kProgressDisplay, kPlayerDisplay };
    struct Case {
        const char* name;
        std::shared_ptr<ConditionCfg> condition;
        TileUnlockState state;
        Display display;
        const char* text;
    } cases[] = {
        {"cost only", nullptr, TileUnlockState::Resources, kCoinDisplay, "20"},
        {"prerequisite tile", Condition("tile_unlocked", 1, 5, Source()), TileUnlockState::None, kNoDisplay, ""},
        {"player level", Condition("player_lv", 99), TileUnlockState::Conditions, kPlayerDisplay, "99"},
        {"element level", Condition("ele_lv", 5, kHome, Source()), TileUnlockState::Conditions, kOtherDisplay, "5"},
        {"land progress", Condition("land_pg", 3, 0, Source()), TileUnlockState::Conditions, kProgressDisplay, "0/3"},
        {"met already", Condition("land_pg", 0, 0, Source()), TileUnlockState::Resources, kCoinDisplay, "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ConditionCfg>> conditions;
        if (c.condition) conditions.push_back(c.condition);
        TileEntityUpgrade* frame = Frame(20, conditions);
        EXPECT_EQ(frame->unlockState, c.state);
        // A locked prerequisite hides even the white frame; a blocking condition or an open cost
        // keeps it visible.
        EXPECT_EQ(Shown(frame->whiteFrame), c.state != TileUnlockState::None);
        EXPECT_FALSE(frame->fillUpRoot->ActiveSelf());
        const TileUpgradeState* displays[] = {nullptr, frame->coinState, frame->homeLevelState, frame->tileProgState, frame->playerLevelState};
        // Checks the hidden displays as well as the shown one, so two can't be visible together.
        // For kNoDisplay all four must be hidden.
        for (int d = kCoinDisplay; d <= kPlayerDisplay; ++d) EXPECT_EQ(Shown(displays[d]), d == c.display) << d;
        if (c.display != kNoDisplay) {
            EXPECT_EQ(TextOf(displays[c.display]), c.text);
        }
        engine::DestroyImmediate(frame->GetGameObject());
    }
}

// The progress text follows the land's count; once the count is reached the cost shows and the
// text is no longer written.
TEST_F(TileRequirementTest, TheLandsProgressLeadsToTheCost) {
    auto& progress = Land().Data->pgCnt;
    // Set before the frame is made, as its first text is written during Init.
    progress.SetValue(0);
    TileEntityUpgrade* frame = Frame(20, {Condition("land_pg", 3, 0, Source())});
    EXPECT_EQ(TextOf(frame->tileProgState), "0/3");
    // The frame follows the value itself: no refresh is called between setting it and reading the
    // text.
    progress.SetValue(2);
    EXPECT_EQ(TextOf(frame->tileProgState), "2/3");
    EXPECT_EQ(frame->unlockState, TileUnlockState::Conditions);
    // 3 >= 3 is enough, so the display changes on reaching the count, not on passing it.
    progress.SetValue(3);
    EXPECT_EQ(frame->unlockState, TileUnlockState::Resources);
    EXPECT_TRUE(Shown(frame->coinState));
    EXPECT_FALSE(Shown(frame->tileProgState));
    // A frame that still listened would write "5/3" here; the text kept from before the change
    // shows that it does not.
    const std::string shown = TextOf(frame->tileProgState);
    progress.SetValue(5);
    EXPECT_EQ(TextOf(frame->tileProgState), shown) << "no longer listening";
    // The cost counts down as the player pays.
    ItemStorageAccess::SetCount(kWood, 200);
    frame->OnActorEnter(player);
    Seconds(0.5f);
    // Compared with the frame's own count, not a fixed number, so the check holds however many
    // items have moved by now.
    EXPECT_EQ(TextOf(frame->coinState), std::to_string(20 - frame->Tile()->investedShown[kWood]));
    frame->OnActorExit(player);
    engine::DestroyImmediate(frame->GetGameObject());
}

// The packaged land with tiles 3 (no cost) and 5 (behind the land's progress, 20 wood) locked.
class LockedTileTest : public TileFrameTest {
protected:
    // The tiles go into the record before Enter, which builds the land from it. The base SetUp is
    // not called, as it would enter the land too early. Their state is left at its default, which
    // means locked; the unlock test opens tile 5 by setting it to 1.
    void SetUp() override {
        auto& record = *user->landPool->detailMap.Item(kLand);
        for (int32_t t : {3, 5}) {
            auto tile = std::make_shared<::Core::Model::WorldV2::LandTile::TileData>();
            tile->id = t;
            record.tileMap.SetItem(t, tile);
        }
        Enter();
    }
    // Gives null both for an id the map does not know and for a tile that has been destroyed, so
    // callers assert before using it.
    TileEntity* Tile(int32_t id) {
        const engine::Ref<TileEntity>* found = HomelandContext::MapData->Tiles().Find(id);
        return found ? found->Get() : nullptr;
    }
    // Hands the game a response as if the server had sent it. The tile is listed as answered in
    // either case, but as unlocked only when opened is true; the land record is not touched here.
    void Answer(int32_t id, bool opened) {
        response::ElementOperateResp resp;
        resp.set_behavior(public_::ElementOperateUnlockTile);
        if (opened) resp.add_unlockelementlist()->set_id(id);
        resp.add_resplist()->set_id(id);
        game->HandleOperateResp(resp);
    }
    static size_t Count(const std::vector<std::string>& names, const char* name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), std::string(name)));
    }
};

// A locked tile makes its frame over its model and hides the model; an open one has none.
TEST_F(LockedTileTest, ALockedTileShowsItsFrameInPlaceOfItsModel) {
    // Tile 1 is already open and serves as the counterpart to the locked tile 5.
    ASSERT_NE(Tile(1), nullptr);
    EXPECT_EQ(Tile(1)->Upgrade(), nullptr);
    EXPECT_TRUE(Tile(1)->root->GetGameObject()->ActiveSelf());
    TileEntity* tile = Tile(5);
    ASSERT_NE(tile, nullptr);
    TileEntityUpgrade* frame = tile->Upgrade();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(tile->root->GetGameObject()->ActiveSelf());
    const engine::Vector3 at = frame->GetTransform()->Position(), model = tile->root->Position();
    // Only x and z are compared, since the frame has to match the plot and may lie at another
    // height.
    EXPECT_NEAR(at.x, model.x, 1e-4f);
    EXPECT_NEAR(at.z, model.z, 1e-4f);
    EXPECT_NEAR(at.x, 15.0f, 1e-4f) << "over tile 5's plot";
    EXPECT_EQ(frame->Tile()->TileId, 5);
    EXPECT_EQ(frame->Tile()->FirstCost(), (std::pair<int32_t, int64_t>{kWood, 20}));
    EXPECT_EQ(frame->unlockState, TileUnlockState::Conditions);
    EXPECT_TRUE(frame->whiteFrame->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(frame->tileProgState->GetGameObject()->ActiveSelf());
    EXPECT_EQ(frame->tileProgState->resourceText->text, "0/3");
    EXPECT_FALSE(frame->coinState->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(frame->fillUpRoot->ActiveSelf());
    ASSERT_NE(frame->fillUpBubble, nullptr);
    EXPECT_TRUE(static_cast<bool>(frame->fillUpBubble->ClickAction));
    // The world camera's ray finds its button on the "UI" layer.
    engine::Transform* button = frame->fillUpBubble->GetTransform()->Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetGameObject()->GetComponent<engine::ui::Button>(), nullptr);
    EXPECT_NE(button->GetGameObject()->GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(button->GetGameObject()->Layer(), engine::LayerMask::NameToLayer("UI"));
    // Its trigger reaches the frame.
    auto* relay = frame->GetGameObject()->GetComponentInChildren<TriggerRelay>(true);
    ASSERT_NE(relay, nullptr);
    // The relay is used only after the progress is met: until then the frame is blocked by the
    // condition and would take no wood.
    Land().Data->pgCnt.SetValue(3);
    EXPECT_EQ(frame->unlockState, TileUnlockState::Resources);
    EXPECT_EQ(frame->coinState->resourceText->text, "20");
    // Entering through the relay instead of calling OnActorEnter tests the link between trigger
    // and frame.
    relay->Enter(player);
    Seconds(0.3f);
    EXPECT_TRUE(frame->standing);
    EXPECT_GT(frame->Tile()->investedShown[kWood], 0);
    relay->Exit(player);
    EXPECT_FALSE(frame->standing);
}

// An answer that leaves the tile locked refreshes the same frame; the one that opens it pops the
// tile, shows its model, plays the unlock sound once and shrinks the frame away.
TEST_F(LockedTileTest, TheUnlockAnswerDismissesTheFrame) {
    TileEntity* tile = Tile(5);
    ASSERT_NE(tile, nullptr);
    // A Ref turns false once its object is destroyed, so it can be tested after the shrink, where
    // a plain pointer would dangle.
    engine::Ref<TileEntityUpgrade> frame(tile->Upgrade());
    ASSERT_TRUE(frame);
    // The record still has the tile locked and the answer lists no unlock, so the frame must stay
    // the same object and no sound may play.
    Answer(5, false);
    EXPECT_EQ(tile->Upgrade(), frame.Get());
    EXPECT_EQ(Count(engine::EffectJournal::Names(engine::EffectJournal::Kind::Sound), TileEntity::kUnlockSound), 0u);

    // Answer changes only the response, so the record is opened by hand first and both agree when
    // the game handles it.
    Land().Data->tileMap.Item(5)->state = 1;
    Answer(5, true);
    // The tile lets go of the frame at once, while the frame's object lives on, inactive, until it
    // has shrunk.
    EXPECT_EQ(tile->Upgrade(), nullptr);
    EXPECT_TRUE(tile->root->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Count(engine::EffectJournal::Names(engine::EffectJournal::Kind::Sound), TileEntity::kUnlockSound), 1u);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->Active());
    // 0.15 s falls within the shrink: the frame still exists but is smaller than 1. After 0.45 s
    // in all it must be gone.
    Seconds(0.15f);
    ASSERT_TRUE(frame);
    EXPECT_LT(frame->GetTransform()->LocalScale().x, 1.0f);
    Seconds(0.3f);
    EXPECT_FALSE(frame) << "destroyed once shrunk";
    EXPECT_NEAR(tile->GetTransform()->LocalScale().y, 1.0f, 1e-4f);
    // A repeated answer finds nothing more to do.
    Answer(5, true);
    EXPECT_EQ(tile->Upgrade(), nullptr);
}

// Dry while standing on a tile of the land: 5 of 20 committed, the frame shakes and the fill-up
// offers the 15 still missing; paying it sends the tile as a fill.
TEST_F(LockedTileTest, RunningDryOffersWhatTheCostStillMisses) {
    ItemStorageAccess::SetCount(kWood, 5);
    // Meets the tile's condition first; while it is unmet the frame would not take the wood.
    Land().Data->pgCnt.SetValue(3);
    TileEntityUpgrade* frame = Tile(5)->Upgrade();
    ASSERT_NE(frame, nullptr);
    frame->OnActorEnter(player);
    Seconds(1.0f);
    auto ops = OperationsOf(public_::ElementOperateUnlockTile);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].operatemap().at(5).investmap().at(kWood), 5);
    EXPECT_FALSE(ops[0].isfill());
    EXPECT_EQ(Count(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect), TileEntityUpgrade::kShake), 1u);
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 15);
    frame->OnActorExit(player);
    // The fill-up bubble offers the same.
    DialogUtil::CloseAll();
    // Makes sure the first dialog is gone, so the one found after the click must come from the
    // bubble.
    ASSERT_EQ(dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    frame->fillUpBubble->ClickAction();
    fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 15);
}

// While items move, their models fly from the player to the frame every 120 ms; the flight stops
// once the cost is shown paid and the visit's effects end with the loop.
TEST_F(LockedTileTest, ItemModelsFlyWhileTheCostFlowsIn) {
    int launched = 0;
    // Counts the models made from this template. The callback holds a reference to a local
    // variable, so it has to be unregistered before the test returns.
    engine::Template::Register("CollectItem3d/201", [&launched](engine::GameObject&) { ++launched; });
    Land().Data->pgCnt.SetValue(3);
    engine::Ref<TileEntityUpgrade> frame(Tile(5)->Upgrade());
    ASSERT_TRUE(frame);
    frame->OnActorEnter(player);
    bool flew = false, stopped = false;
    int64_t shown = 0;
    // Runs until the effect has been seen and the loop has ended; the limit of 120 frames keeps a
    // loop that never ends from hanging the test. The Ref is checked as well, in case the frame
    // goes away meanwhile.
    for (int i = 0; i < 120 && frame && (!flew || frame->Allocating()); ++i) {
        Frames(1);
        // The effect exists only during the deposit, so frames before it starts or after it ends
        // have nothing to check.
        if (!frame || !frame->deployEffect) continue;
        flew = true;
        EXPECT_EQ(frame->deployEffect->resourceKey(), kWood);
        shown = frame->Tile()->investedShown[kWood];
        if (frame->deployEffect->state() == DeployState::Stopped) stopped = true;
        // Checked in both directions: the flight must stop in the very frame the full 20 are
        // shown, and not before.
        EXPECT_EQ(frame->deployEffect->state() == DeployState::Stopped, shown >= 20) << shown;
    }
    EXPECT_TRUE(flew);
    // If the full cost was seen while the effect still existed, the stopped state must have been
    // seen too; a loop that ended sooner is accepted.
    EXPECT_TRUE(stopped || shown < 20);
    if (frame) {
        EXPECT_FALSE(frame->Allocating());
        EXPECT_EQ(frame->deployEffect, nullptr);
    }
    // 20 wood paced at 0.03 s take about 0.6 s: one model every 120 ms.
    EXPECT_GE(launched, 3);
    EXPECT_LE(launched, 7);
    const int after = launched;
    // More than four launch intervals pass here, so a flight still running would raise the count.
    Seconds(0.5f);
    EXPECT_EQ(launched, after);
    engine::UnregisterTemplate("CollectItem3d/201");
    // The pool is shared beyond this test, so it is emptied along with the template.
    ResourceDeployer::ClearPool();
}

}  // namespace
}  // namespace homeland_views_test
