// The harvest battle's views following a battle the field plays, on the manual clock with the
// engine's frames (physics, triggers, tweens) running between the battle's ticks: the battle
// plays the same with or without them, and they show what it does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/app/GameOptions.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

template <class T>
void Put(std::string& out, const T& value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

class HarvestLiveViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        saved = engine::Time::ClockPtr();
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Time::SetFixedDeltaTime(0.02f);
        // The layers the templates put heads and trailers on, so their contacts do fire.
        engine::LayerMask::SetLayerName(9, "Harvester");
        engine::LayerMask::SetLayerName(12, "Player");
        engine::LayerMask::SetLayerName(10, "TileWall");
        ActivityEvents::SetBus(&bus);
        GameOptions::Instance().bgmOn = false;
    }
    void TearDown() override {
        player.reset();
        engine::Time::SetClock(saved);
        ActivityEvents::SetBus(nullptr);
        engine::LayerMask::ResetNames();
        engine::Log::SetConsole(true);
    }

    // The player heads for the nearest standing crop, as the scripted road steers.
    static void Steer(HarvestCoreMgr& core) {
        auto& field = core.Field();
        const FieldHarvester* v = field.View(core.BattleData().PlayerId());
        if (!v) return;
        float best = 1e30f, tx = 0, tz = 0;
        for (const auto& area : field.AreasList())
            for (const auto& cell : area.cells) {
                const float d = (cell.x - v->x) * (cell.x - v->x) + (cell.z - v->z) * (cell.z - v->z);
                if (cell.plantType != 0 && cell.grownAt < 0 && d < best) best = d, tx = cell.x, tz = cell.z;
            }
        const float len = std::sqrt(best);
        if (best < 1e30f && len > 1e-5f) field.SetInput(v->id, (tx - v->x) / len, (tz - v->z) / len);
    }

    // A seeded battle on `map` for `seconds` of battle, the engine's frames between its ticks, with
    // or without the views; the replay is every harvester's place, score and level each frame and
    // the seeded source's next draw at the end. `check` runs after each frame with views.
    std::string Play(int32_t seed, int32_t map, float seconds, bool views,
                     const std::function<void(HarvestCoreMgr&, HarvestViewMgr&)>& check = nullptr) {
        std::string replay;
        const size_t rootsBefore = engine::SceneManager::GetActiveScene().GetRootGameObjects().size();
        HarvestCoreMgr core(seed);
        engine::GameObject* root = nullptr;
        engine::GameObject* cameras = nullptr;
        HarvestViewMgr* mgr = nullptr;
        if (views) {
            root = engine::GameObject::Create(HarvestSceneRoot::kRootName);
            cameras = HarvestSceneRoot::CreateCameras();
            mgr = root->AddComponent<HarvestViewMgr>();
        }
        if (mgr) { EXPECT_FALSE(mgr->FollowBattle(core)); }  // not before the battle starts
        EXPECT_TRUE(core.StartBattle(map));
        if (mgr) { EXPECT_TRUE(mgr->Following()); }
        int frame = 0;
        while (core.StateMachine().Current() == HarvestGameState::CountDown ||
               (core.StateMachine().Current() == HarvestGameState::Battle && core.BattleData().Elapsed() < seconds)) {
            Steer(core);
            ++frame;
            core.Tick(kFrame);
            if (mgr) mgr->Sync();
            player->Tick(kFrame);
            for (const auto& [id, v] : core.Field().Views()) {
                Put(replay, id);
                Put(replay, v.x);
                Put(replay, v.z);
                if (const HarvesterEntity* e = HarvestBattleQueries::GetEntity(&core.BattleData(), id)) {
                    Put(replay, e->Score());
                    Put(replay, e->Attributes().level);
                }
            }
            if (mgr && check) check(core, *mgr);
        }
        Put(replay, core.Random().Next(0, 1 << 30));
        if (mgr) transits = mgr->TransitsShown();
        core.Quit();  // the views go with the battle
        if (mgr) {
            EXPECT_EQ(HarvestMapQueries::GetMapView(), nullptr);
            EXPECT_EQ(mgr->Roster().views.Count(), 0);
            engine::Destroy(root);
            engine::Destroy(cameras);
            // Views, trains, dropped piles, props and the map went with the battle.
            player->Tick(kFrame);
            EXPECT_EQ(engine::SceneManager::GetActiveScene().GetRootGameObjects().size(), rootsBefore);
        }
        return replay;
    }

    EventBus bus;
    std::shared_ptr<engine::IClock> saved;
    std::unique_ptr<engine::Player> player;
    int32_t transits = 0;
    int32_t picked = 0;
};

TEST_F(HarvestLiveViewTest, ASeededBattlePlaysTheSameWithAndWithoutItsViews) {
    const struct {
        int32_t seed, map;
    } cases[] = {{3, 3}, {11, 5}};
    for (const auto& c : cases) {
        const std::string without = Play(c.seed, c.map, 60, false);
        const std::string with = Play(c.seed, c.map, 60, true);
        ASSERT_GT(without.size(), 1000u);
        EXPECT_TRUE(with == without) << "seed " << c.seed << " map " << c.map;
    }
}

// Cut and killed harvesters drop piles; a harvester that drives over one picks it up: the pile
// the field no longer holds leaves the field and its area's list (the AI's weights) too.
TEST_F(HarvestLiveViewTest, ADroppedPileLeavesTheFieldWhenItsPackIsPickedUp) {
    size_t mostShown = 0;
    auto check = [&](HarvestCoreMgr& core, HarvestViewMgr& mgr) {
        size_t lying = 0;
        for (const auto& p : core.Field().Packs()) lying += p.pickable ? 1 : 0;
        ASSERT_EQ(mgr.PilesShown(), lying) << "one pile shown per pack lying on the field";
        size_t listed = 0;
        for (const HarvestAreaTrigger* area : HarvestMapQueries::GetAreaTriggers()) listed += area->plantViews.size();
        EXPECT_LE(listed, mgr.PilesShown()) << "a picked pile left in an area's list";
        mostShown = std::max(mostShown, mgr.PilesShown());
        picked = mgr.PilesPicked();
    };
    Play(3, 3, 60, true, check);
    EXPECT_GE(mostShown, 5u);
    EXPECT_GE(picked, 4) << "piles were picked up in this battle";
}

TEST_F(HarvestLiveViewTest, TheViewsShowWhereTheHarvestersAreTheirPlatesTrailersAndTransfers) {
    std::map<int32_t, int32_t> levels, shownAt;
    int levelUps = 0, frames = 0, deaths = 0, props = 0, placed = 0, pickedUp = 0, waiting = 0;
    size_t lastViews = 0;
    auto check = [&](HarvestCoreMgr& core, HarvestViewMgr& mgr) {
        ++frames;
        HarvestBattleData& data = core.BattleData();
        const auto& field = core.Field().Views();
        HarvesterRoster& roster = mgr.Roster();
        ASSERT_EQ(static_cast<size_t>(roster.views.Count()), field.size()) << "frame " << frames;
        if (field.size() < lastViews) ++deaths;
        lastViews = field.size();
        for (const auto& [id, v] : field) {
            HarvesterView* view = HarvesterQueries::GetView(&roster, id);
            ASSERT_NE(view, nullptr) << id;
            const engine::Vector3 at = view->GetTransform()->Position();
            ASSERT_NEAR(at.x, v.x, 1e-4f) << id;
            ASSERT_NEAR(at.z, v.z, 1e-4f) << id;
            const HarvesterEntity* e = HarvestBattleQueries::GetEntity(&data, id);
            ASSERT_NE(e, nullptr);
            ASSERT_EQ(view->bodies.size(), e->Bundles().size()) << id;
            HarvesterUIView* plate = view->harvesterUIView.Get();
            ASSERT_NE(plate, nullptr);
            EXPECT_EQ(plate->playerName->text, "Player " + std::to_string(v.nameId));
            EXPECT_EQ(plate->levelBarSprite, HarvestConstants::kBarSprites[static_cast<size_t>(v.colour)]);
            EXPECT_EQ(plate->percentText->text, HarvesterUIView::ShareText(HarvestBattleQueries::Percent(&data, id)));
            // A level-up plays the plate's level-up text: it grows from nothing over 1.5 s.
            const int32_t level = e->Attributes().level;
            auto [it, fresh] = levels.emplace(id, level);
            if (!fresh && level > it->second) {
                ++levelUps;
                shownAt[id] = frames + 10;
            }
            it->second = level;
            if (shownAt.count(id) && shownAt[id] == frames) {
                EXPECT_GT(plate->lvUpEffect->GetTransform()->LocalScale().x, 0) << id << " at level " << level;
            }
        }
        // Each transfer point open exactly when the field's is; a prop lies where the field has one.
        HarvestMapView* map = HarvestMapQueries::GetMapView();
        ASSERT_NE(map, nullptr);
        int32_t shown = 0;
        for (HarvestPropPoint* p : HarvestMapQueries::GetPropPoints()) shown += p->HaveProp;
        EXPECT_EQ(shown, core.Field().PropsOnField()) << "frame " << frames;
        // Once a second: a crop stands on a cell exactly while the field's cell carries one, a
        // seedling on the cut cells of reborn areas, the reborn tips as the field's.
        if (frames % 60 == 0) {
            std::map<std::pair<int, int>, HarvestCellView*> cells;
            for (HarvestAreaTrigger* area : HarvestMapQueries::GetAreaTriggers())
                for (const auto& t : area->cellViews)
                    cells[{static_cast<int>(std::lround(t->Position().x * 10)), static_cast<int>(std::lround(t->Position().z * 10))}] =
                        t->GetGameObject()->GetComponent<HarvestCellView>();
            for (const auto& area : core.Field().AreasList()) {
                int tips = 0;
                for (HarvestAreaTrigger* trigger : HarvestMapQueries::GetAreaTriggers())
                    if (std::abs(trigger->GetTransform()->Position().x - area.x) < 0.01f &&
                        std::abs(trigger->GetTransform()->Position().z - area.z) < 0.01f)
                        if (auto* tip = trigger->GetComponentInChildren<RebornCanvas>(true)) {
                            ++tips;
                            EXPECT_EQ(tip->GetGameObject()->ActiveSelf(), area.tipShown);
                            EXPECT_EQ(tip->Rotating(), area.tipShown);
                            if (area.tipShown) { EXPECT_FLOAT_EQ(tip->Progress()->fillAmount, area.tipFill); }
                        }
                EXPECT_EQ(tips, area.isReborn ? 1 : 0) << area.id;
                for (const auto& cell : area.cells) {
                    auto it = cells.find({static_cast<int>(std::lround(cell.x * 10)), static_cast<int>(std::lround(cell.z * 10))});
                    ASSERT_NE(it, cells.end()) << cell.x << ", " << cell.z;
                    ASSERT_NE(it->second, nullptr);
                    EXPECT_EQ(static_cast<bool>(it->second->plant), cell.plantType != 0) << area.id;
                    if (cell.waiting) {
                        ++waiting;
                        EXPECT_TRUE(it->second->seed) << area.id;
                    }
                }
            }
        }
        if (shown > props) ++placed;
        if (shown < props) ++pickedUp;
        props = shown;
        for (const auto& t : core.Field().Teleports())
            for (const auto& p : map->TransferPoints()) {
                const engine::Vector3 at = p->GetTransform()->Position();
                if (t.zone.Contains(at.x, at.z)) { EXPECT_EQ(p->IsOpen(), t.open); }
            }
    };
    Play(3, 3, 119, true, check);
    EXPECT_GT(frames, 7000);
    EXPECT_GT(levelUps, 0);
    EXPECT_GT(deaths, 0);  // and the respawns after them
    EXPECT_GT(transits, 0);
    EXPECT_GT(placed, 0);
    EXPECT_GT(pickedUp, 0);
    EXPECT_GT(waiting, 0);
}

// A killed AI's view is kept switched off and the next respawn takes it: the object comes back
// with the new harvester's id, colour and name and its train, and the reel, the plate's level-up
// text, the blades and the effects as a view just built has them.
TEST_F(HarvestLiveViewTest, ARespawnTakesAKilledViewBackAsBuilt) {
    struct Look {
        float axis = 0, reel = 0, levelUpScale = 0;
        bool scrollBlade = false, gearBlade = false, wave = false, speedUp = false, blinking = false, spinning = false;
        bool operator==(const Look&) const = default;
    };
    auto look = [](const HarvesterView& v) {
        Look l;
        l.axis = v.scrollView->axis->LocalScale().x;
        l.reel = v.scrollView->rectangleWidth;
        l.levelUpScale = v.harvesterUIView->lvUpEffect->GetTransform()->LocalScale().x;
        l.scrollBlade = v.scrollView->blade->ActiveSelf();
        l.gearBlade = v.gearView->blade->ActiveSelf();
        l.wave = v.waveEffect->ActiveSelf();
        l.speedUp = v.speedUpEffect->ActiveSelf();
        l.blinking = v.Blinking();
        l.spinning = v.gearView->Spinning();
        return l;
    };
    std::map<int32_t, HarvesterView*> byId;
    std::map<HarvesterView*, Look> lastLook;  // each view's look in the frame before its death
    std::vector<HarvesterView*> seen;
    int reused = 0, widenedBeforeDeath = 0;
    std::optional<Look> built;
    auto check = [&](HarvestCoreMgr& core, HarvestViewMgr& mgr) {
        if (!built) {
            engine::GameObject* fresh = engine::Instantiate(HarvesterRoster::kAiTemplate);
            built = look(*fresh->GetComponent<HarvesterView>());
            engine::DestroyImmediate(fresh);
        }
        for (auto it = byId.begin(); it != byId.end();)
            if (!core.Field().Views().count(it->first)) {
                if (lastLook[it->second].reel != built->reel) ++widenedBeforeDeath;
                it = byId.erase(it);
            } else {
                ++it;
            }
        for (const auto& [id, v] : core.Field().Views()) {
            HarvesterView* view = HarvesterQueries::GetView(&mgr.Roster(), id);
            ASSERT_NE(view, nullptr);
            const bool known = std::find(seen.begin(), seen.end(), view) != seen.end();
            if (!known) seen.push_back(view);
            if (byId.emplace(id, view).second && known) {
                ++reused;
                EXPECT_EQ(view->Uid(), id);
                EXPECT_TRUE(view->GetGameObject()->ActiveInHierarchy());
                EXPECT_TRUE(view->bodyRoot->GetGameObject()->ActiveSelf());
                EXPECT_EQ(view->bodyRoot->GetGameObject()->Name(), "HarvesterBodyRoot_" + std::to_string(id));
                EXPECT_EQ(view->skinIndex, v.colour);
                EXPECT_EQ(view->nameId, v.nameId);
                EXPECT_EQ(view->bodies.size(), HarvestBattleQueries::GetEntity(&core.BattleData(), id)->Bundles().size());
                EXPECT_TRUE(view->trail.Points.empty());
                const Look now = look(*view);
                EXPECT_TRUE(now == *built) << "harvester " << id << ": axis " << now.axis << ", reel " << now.reel << ", level-up "
                                           << now.levelUpScale << ", blades " << now.scrollBlade
                                           << now.gearBlade << ", effects " << now.wave << now.speedUp << ", blinking "
                                           << now.blinking << ", spinning " << now.spinning;
            }
            lastLook[view] = look(*view);
        }
    };
    Play(3, 3, 119, true, check);
    EXPECT_GT(reused, 3);
    EXPECT_GT(widenedBeforeDeath, 0) << "some killed views had widened reels to put back";
}

// The map's binding keeps spare trailers (a pile of the map's crops for each) so that trains grow
// without building; at the battle's end its trains and the piles on the field go back to them, for
// the next battle: what is kept carries no pile of a former train and is switched off.
TEST_F(HarvestLiveViewTest, SpareTrailersAndPilesOutliveTheirBattle) {
    HarvesterBodyView::DropSpares();
    size_t mostTrailers = 0;
    Play(3, 3, 60, true, [&](HarvestCoreMgr& core, HarvestViewMgr&) {
        size_t trailers = 0;
        for (const auto& [id, e] : core.BattleData().Participants()) trailers += e->Bundles().size();
        mostTrailers = std::max(mostTrailers, trailers);
    });
    ASSERT_GT(mostTrailers, 10u);
    std::vector<HarvesterBodyView*> kept;
    while (HarvesterBodyView* body = HarvesterBodyView::TakeSpare(nullptr)) {
        EXPECT_EQ(body->GetComponentInChildren<HarvestPlantView>(true), nullptr);
        EXPECT_FALSE(body->ownerView);
        kept.push_back(body);
    }
    // The binding's spares, and the trains that outgrew them.
    EXPECT_GE(kept.size(), static_cast<size_t>(HarvestViewMgr::kSpareTrailers * (HarvestConstants::kAiCount + 1)));
    EXPECT_GE(kept.size(), mostTrailers);
    std::vector<HarvestPlantView*> piles;
    while (HarvestPlantView* pile = HarvestPlantView::TakeSpare(2101, nullptr)) {
        EXPECT_FALSE(pile->dropped);
        EXPECT_FALSE(pile->bodyView);
        EXPECT_EQ(pile->GetComponent<engine::RigidBody>(), nullptr);
        piles.push_back(pile);
    }
    EXPECT_GT(piles.size(), 0u);
    for (HarvesterBodyView* body : kept) engine::Destroy(body->GetGameObject());
    for (HarvestPlantView* pile : piles) engine::Destroy(pile->GetGameObject());
    HarvesterBodyView::DropSpares();
    player->Tick(kFrame);
}

// A picked-up prop, once shrunk and hidden, is the one placed next for its model: it comes back
// shown, not picked, its collider on, growing from nothing, on the point the field placed it at.
TEST_F(HarvestLiveViewTest, APickedPropIsPlacedAgainAsNew) {
    std::vector<PropView*> seen;
    std::map<PropView*, bool> shown;
    int placements = 0, again = 0;
    Play(3, 3, 119, true, [&](HarvestCoreMgr&, HarvestViewMgr&) {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
            auto* prop = root->GetComponent<PropView>();
            if (!prop) continue;
            const bool now = root->ActiveSelf() && !prop->PickedUp();
            if (now && !shown[prop]) {
                ++placements;
                if (std::find(seen.begin(), seen.end(), prop) != seen.end()) {
                    ++again;
                    EXPECT_TRUE(prop->trigger && prop->trigger->Enabled());
                    EXPECT_LT(prop->GetTransform()->LocalScale().x, 1.2f);  // growing in
                    ASSERT_TRUE(prop->point);
                    EXPECT_TRUE(prop->point->HaveProp);
                    EXPECT_NEAR(prop->GetTransform()->Position().x, prop->point->GetTransform()->Position().x, 1e-4f);
                } else {
                    seen.push_back(prop);
                }
            }
            shown[prop] = now;
        }
    });
    EXPECT_GT(again, 0);
    EXPECT_LT(seen.size(), static_cast<size_t>(placements));
}

TEST_F(HarvestLiveViewTest, TheCameraFollowsThePlayerAndReleaseLeavesNothing) {
    HarvestCoreMgr core(3);
    auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName);
    auto* cameras = HarvestSceneRoot::CreateCameras();
    auto* mgr = root->AddComponent<HarvestViewMgr>();
    ASSERT_TRUE(core.StartBattle(3));
    ASSERT_TRUE(mgr->FollowBattle(core));  // a battle already running is followed at once
    HarvesterView* own = HarvesterQueries::GetView(&mgr->Roster(), core.BattleData().PlayerId());
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(HarvestCameraMgr::Instance()->PlayerCamera()->follow.Get(), own->GetTransform());
    EXPECT_TRUE(HarvestMapQueries::ViewsFollowBattle());
    mgr->Release();
    EXPECT_EQ(HarvestMapQueries::GetMapView(), nullptr);
    EXPECT_FALSE(HarvestMapQueries::ViewsFollowBattle());
    EXPECT_FALSE(HarvesterEntity::OnBundle);
    EXPECT_EQ(HarvesterRoster::Current(), nullptr);
    // The next battle of the same core is followed again from its Init.
    ASSERT_TRUE(core.StartBattle(2));
    EXPECT_TRUE(mgr->Following());
    EXPECT_EQ(HarvestMapQueries::GetMapView()->mapId, 2);
    EXPECT_EQ(mgr->Roster().views.Count(), static_cast<int32_t>(core.Field().Views().size()));
    core.Quit();
    EXPECT_EQ(HarvestMapQueries::GetMapView(), nullptr);
    EXPECT_EQ(core.ViewMgr(), mgr);
    mgr->StopFollowing();
    EXPECT_EQ(core.ViewMgr(), nullptr);
    engine::Destroy(root);
    engine::Destroy(cameras);
}

TEST_F(HarvestLiveViewTest, TheBattleScreenIsStackedWhenTheViewsStartUnlessTurnedOff) {
    DialogUtil::ReloadDomain();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    engine::Template::Register("Dialog/HarvestDialog", [](engine::GameObject& root) { root.AddComponent<HarvestDialog>(); });
    for (const bool shows : {true, false}) {
        HarvestCoreMgr core(3);
        auto* root = engine::GameObject::Create(HarvestSceneRoot::kRootName);
        auto* mgr = root->AddComponent<HarvestViewMgr>();
        mgr->watched = shows;
        mgr->FollowBattle(core);
        ASSERT_TRUE(core.StartBattle(3));
        EXPECT_EQ(dynamic_cast<HarvestDialog*>(DialogUtil::GetTopMostDialog()) != nullptr, shows);
        core.Quit();
        DialogUtil::CloseAll();
        player->Tick(kFrame);
        engine::Destroy(root);
    }
    DialogUtil::Destroy();
}

}  // namespace
