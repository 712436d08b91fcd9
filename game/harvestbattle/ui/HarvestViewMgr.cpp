/*
 * Keeps the harvest scene's objects in step with the battle's field. Attach ties the manager to
 * one core in one of two modes: when following, the field moves the harvesters and the views are
 * placed from it; when driving, the views move themselves and the field reads and steers them
 * through the functions at the end. StartFollowing loads the map and pairs its cells with the
 * field's. After that each Sync compares the field with what was last shown and applies the
 * differences: deaths, spawns, transfers, props, crops and piles. Release undoes all this and has
 * to run before the tie to the core is cut.
 */
#include "game/harvestbattle/ui/HarvestViewMgr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/physics/Physics.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/HarvestProps.h"
#include "game/race/TurboCharacterManager.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/harvestbattle/ui/CharacterHarvester.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvestTemplates.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

bool Has(const std::vector<int32_t>& list, int32_t id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

HarvestViewMgr::HarvestViewMgr() = default;
HarvestViewMgr::~HarvestViewMgr() = default;

void HarvestViewMgr::Init() {
    if (watched && DialogUtil::Pipeline()) DialogUtil::ShowDialog<HarvestDialog>(DialogShowOption::kStack);
    roster_.MakeCurrent();
    // The flag prevents a double subscription when Init runs again, and Release unsubscribes only
    // if it is set.
    if (EventBus* bus = ActivityEvents::Bus(); bus && !subscribed_) {
        bus->Subscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(this, &HarvestViewMgr::OnAddBuff));
        bus->Subscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestViewMgr::OnRemoveBuff));
        subscribed_ = true;
    }
    // With a battle to follow, the views are made by Sync from the field's harvesters. Only
    // without one does the roster spawn everybody at once, and that needs both the battle data and
    // a map view.
    if (followed_) {
        StartFollowing();
        return;
    }
    if (HarvestBattleData* data = HarvestBattleQueries::BattleData(); data && HarvestMapQueries::GetMapView()) roster_.SpawnAll(*data);
}

// Takes down what Init, StartFollowing and Sync built, but leaves followed_ set, so a later Init
// can start the same battle again. Letting go of the core is left to StopFollowing.
void HarvestViewMgr::Release() {
    // The trains and the piles lying on the field go back to the spares.
    for (auto& [uid, view] : roster_.views)
        if (view) view->RecycleTrain();
    // Trains and piles are handed back while the harvester views still exist; the objects in made_
    // are destroyed further down.
    for (const PileBinding& b : piles_)
        if (HarvestPlantView* pile = b.view.Get()) pile->Recycle();
    roster_.Clear();
    roster_.StopBeingCurrent();
    piles_.clear();
    spareViews_.clear();
    // What the following made goes with it.
    for (const auto& object : made_)
        if (object) engine::Destroy(object.Get());
    made_.clear();
    if (subscribed_) {
        if (EventBus* bus = ActivityEvents::Bus()) {
            bus->Unsubscribe<EventHarvestAddBuff>(EventHandler<EventHarvestAddBuff>(this, &HarvestViewMgr::OnAddBuff));
            bus->Unsubscribe<EventHarvestRemoveBuff>(EventHandler<EventHarvestRemoveBuff>(this, &HarvestViewMgr::OnRemoveBuff));
        }
        subscribed_ = false;
    }
    // These hooks are static and shared by all harvesters, so they are cleared only by a manager
    // that got far enough to set them.
    if (following_) {
        HarvesterEntity::OnBundle = nullptr;
        HarvesterEntity::OnLevelUp = nullptr;
        following_ = false;
    }
    // Another driver that has taken over the field in the meantime is left in place.
    if (followed_ && followed_->Field().Driver() == this) followed_->Field().SetDriver(nullptr);
    if (followed_) followed_->MapController().Unload();
    // Forgetting the refused harvesters gives them another try at a view when the battle is
    // started again.
    unplaced_.clear();
    inTransit_.clear();
    for (const auto& object : propObjects_)
        if (object) engine::Destroy(object.Get());
    propObjects_.clear();
    props_.clear();
    hadProp_.clear();
    cells_.clear();
    tips_.clear();
    tipShown_.clear();
}

void HarvestViewMgr::OnDestroy() {
    // The order matters: Release unloads the map through followed_, which StopFollowing sets to
    // null.
    Release();
    StopFollowing();
}

bool HarvestViewMgr::FollowBattle(HarvestCoreMgr& core) { return Attach(core, false); }

bool HarvestViewMgr::DriveBattle(HarvestCoreMgr& core) { return Attach(core, true); }

// Ties the manager to a core and a mode, and returns whether the views are live. A different core
// or mode tears the old tie down first. The same pair keeps what is there and only tries Init
// again if following has not started, so a caller that got false, because the core was not
// initialised or the field not loaded, can simply call again.
bool HarvestViewMgr::Attach(HarvestCoreMgr& core, bool drive) {
    if (followed_ != &core || drive_ != drive) {
        Release();
        StopFollowing();
        followed_ = &core;
        drive_ = drive;
        core.SetViewMgr(this);
    }
    if (core.Initialised() && !following_) Init();
    return following_;
}

// Cuts each tie only where it still points to this manager, so a core that has since been given
// another driver or view manager keeps it.
void HarvestViewMgr::StopFollowing() {
    if (followed_ && followed_->Field().Driver() == this) followed_->Field().SetDriver(nullptr);
    if (followed_ && followed_->ViewMgr() == this) followed_->SetViewMgr(nullptr);
    followed_ = nullptr;
}

void HarvestViewMgr::StartFollowing() {
    HarvestCoreMgr& core = *followed_;
    if (following_ || !core.Field().Loaded()) return;
    // Has to come before the spawning and the reborn tips, which look their templates up by name.
    HarvestTemplates::Register();
    if (core.Seed()) HarvestViewRandom::Seed(*core.Seed());  // before the map's crops turn
    if (!core.MapController().Load(core.Field().MapId())) {
        engine::Log::Error("harvest: map " + std::to_string(core.Field().MapId()) + " has no view; the battle plays without one");
        return;
    }
    // The map's holder is told exactly one of the two modes.
    core.MapController().Holder().SetFollowsBattle(!drive_);
    core.MapController().Holder().SetDrivesBattle(drive_);
    if (drive_) core.Field().SetDriver(this);
    // Set before the hooks and the first Sync: Release clears the hooks only when this is true,
    // and Sync returns at once without it.
    following_ = true;
    // The battle's own reactions to a trailer and a level-up (sound, trailer, effect, plate, lens).
    HarvesterEntity::OnBundle = [](int32_t id, int32_t cropType) {
        HarvesterQueries::OnTrailerAdded(HarvestBattleQueries::BattleData(), HarvesterQueries::GetRegistry(), id, cropType);
    };
    // Like the hook above, this captures nothing and looks up the battle data and the registry
    // when it is called, so it holds no pointer into a battle that has ended.
    HarvesterEntity::OnLevelUp = [](int32_t id, int32_t) {
        HarvesterQueries::ShowLevelUp(HarvestBattleQueries::BattleData(), HarvesterQueries::GetRegistry(), id);
    };
    // One entry for each teleport, holding the id of the harvester in transit; 0 stands for
    // nobody.
    inTransit_.assign(core.Field().Teleports().size(), 0);
    transits_ = 0;
    piles_.clear();
    pilesPicked_ = 0;
    // Every point starts out as shown without a prop, so the Sync below treats props already on
    // the field as new and shows them.
    props_.assign(core.Field().PropPoints().size(), {});
    hadProp_.assign(core.Field().PropPoints().size(), false);
    // Needed before the first Sync, which goes through the bindings made here.
    BindCells();
    Sync();
}

// Takes a spare view of the wanted kind, the latest one put aside first. A spare whose view has
// gone is thrown out on the way and the search goes on. Counting down keeps the remaining indices
// valid after an erase; with 3 spares the index runs 2, 1, 0 and stops there without wrapping
// round.
HarvesterView* HarvestViewMgr::TakeSpareView(bool player) {
    for (size_t i = spareViews_.size(); i-- > 0;) {
        if (spareViews_[i].player != player) continue;
        HarvesterView* view = spareViews_[i].view.Get();
        spareViews_.erase(spareViews_.begin() + static_cast<std::ptrdiff_t>(i));
        if (view) return view;
    }
    return nullptr;
}

// Gives a harvester its view: when following, a spare of the same kind if there is one, else a new
// object from the template. Null means that it gets none, and Sync then remembers the id instead
// of asking again.
HarvesterView* HarvestViewMgr::SpawnFollowing(const FieldHarvester& v) {
    if (HarvesterView* view = drive_ ? nullptr : TakeSpareView(v.isPlayer)) {
        // The spare last showed another life of some harvester, so its id, skin and name are all
        // set anew before it enters the roster under the new id.
        view->Revive();
        view->Init(v.id);
        view->SetSkin(v.colour);
        view->SetNameId(v.nameId);
        roster_.Add(v.id, view, view->GetComponent<CharacterHarvester>());
        Place(*view, v);
        if (v.isPlayer) HarvesterRoster::FollowWithCamera(view->GetGameObject());
        return view;
    }
    const char* name = v.isPlayer ? HarvesterRoster::kPlayerTemplate : HarvesterRoster::kAiTemplate;
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Error(std::string("harvest: no template ") + name + " for harvester " + std::to_string(v.id) + "; it gets no view");
        return nullptr;
    }
    engine::GameObject* object = engine::Instantiate(name);
    auto* view = object->GetComponent<HarvesterView>();
    if (!view) {
        engine::Log::Error(std::string("harvest: template ") + name + " has no harvester view; harvester " + std::to_string(v.id) +
                           " gets none");
        // An object without a view would be tracked by nothing here, so it is destroyed on the
        // spot.
        engine::Destroy(object);
        return nullptr;
    }
    auto* character = object->GetComponent<CharacterHarvester>();
    auto* manager = object->GetComponent<TurboCharacterManager>();
    if (drive_) {
        // The character drives its controller, which moves the body over the flat field: no
        // ground to find, no gravity.
        if (auto* body = object->GetComponent<engine::Rigidbody>()) {
            body->isKinematic = false;
            body->useGravity = false;
        }
        if (manager) manager->groundMask = 0;
        if (auto* ai = dynamic_cast<CharacterHarvesterAi*>(character)) {
            const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(HarvestBattleQueries::BattleData(), v.id);
            const auto& profiles = HarvestConstants::kAiProfiles;
            // A harvester without an entity, or with a negative index, counts as index 0. The
            // remainder then wraps large indices: with 3 profiles, index 4 would take profile 1.
            const auto profile = static_cast<size_t>(std::max(entity ? entity->ProfileIndex() : 0, 0)) % profiles.size();
            ai->interval = profiles[profile].obstacleInterval;
        }
    } else {
        // The field moves them: the character and its controller stand by.
        if (character) character->SetEnabled(false);
        if (manager) manager->SetEnabled(false);
    }
    view->Init(v.id);
    view->SetSkin(v.colour);
    view->SetNameId(v.nameId);
    roster_.Add(v.id, view, character);
    made_.emplace_back(object);
    // The root of the trailers is listed as an object of its own, so that Release destroys it
    // along with the harvester.
    if (view->bodyRoot) made_.emplace_back(view->bodyRoot->GetGameObject());
    Place(*view, v);
    if (v.isPlayer) HarvesterRoster::FollowWithCamera(object);
    return view;
}

// Puts a view where the field has its harvester: position, heading, scale and the whole train.
// Sync calls it on each pass when following; when driving it serves only the spawn, since the view
// then finds its own way.
void HarvestViewMgr::Place(HarvesterView& view, const FieldHarvester& v) {
    engine::Transform* t = view.GetTransform();
    const engine::Vector3 forward{v.fx, 0, v.fz};
    t->SetPositionAndRotation({v.x, HarvesterRoster::kSpawnHeight, v.z},
                              forward.sqrMagnitude() > 1e-8f ? engine::Quaternion::LookRotation(forward) : t->Rotation());
    t->SetLocalScale({v.scale, v.scale, v.scale});
    // The train is brought to its right length first, so that a trailer added just now gets its
    // position in the loop below.
    MatchTrailers(view, v.id);
    // Runs to the shorter of the two lists; a trailer for which the field has no segment yet stays
    // where it is.
    for (size_t i = 0; i < view.bodies.size() && i < v.segments.size(); ++i)
        if (HarvesterBodyView* body = view.bodies[i])
            body->GetTransform()->SetPosition({v.segments[i].first, HarvesterRoster::kSpawnHeight, v.segments[i].second});
    if (view.harvesterUIView) view.harvesterUIView->Update();
}

// Makes the view's train as long as the entity's list of bundles, cutting from the tail or adding
// to it. Without an entity the wanted length is 0, so the whole train is dropped.
void HarvestViewMgr::MatchTrailers(HarvesterView& view, int32_t id) {
    const HarvesterEntity* entity = HarvestBattleQueries::GetEntity(HarvestBattleQueries::BattleData(), id);
    const size_t trailers = entity ? entity->Bundles().size() : 0;
    // With 5 trailers shown and 3 bundles left, indices 3 and 4 are cut off.
    if (view.bodies.size() > trailers) {
        dropping_.clear();
        for (size_t i = trailers; i < view.bodies.size(); ++i) {
            const HarvesterBodyView* body = view.bodies[i];
            // A trailer without a pile still gets an entry, an empty bundle, so that the list has
            // one entry for each trailer cut.
            dropping_.push_back(body && body->pile ? body->pile->model : PlantBundle{});
            if (body && body->pile) {
                // Bound before the drop, while the trailer still holds its pile.
                BindPile(id, i, body->pile);
            }
        }
        view.DropPiles(dropping_, false);
    }
    while (entity && view.bodies.size() < trailers) view.AddBody(entity->Bundles()[view.bodies.size()].type);
}

// One pass over the field. Deaths come first, so that their views can serve as spares for the
// spawns after them; then the living harvesters are placed or matched, and last the rest of the
// map is brought up to date.
void HarvestViewMgr::Sync() {
    HarvestCoreMgr* core = followed_;
    // A core that is no longer the current instance is not shown, because helpers used below look
    // up the battle through global queries and would read another one.
    if (!following_ || !core || core != HarvestCoreMgr::Instance() || !core->MapController().Holder().GetMapView()) return;
    const auto& field = core->Field().Views();
    // Deaths: the field forgot the harvester.
    gone_.clear();
    // The ids are gathered first because removing a harvester changes the very map that this loop
    // walks.
    for (const auto& [uid, view] : roster_.views)
        if (!field.count(uid)) gone_.push_back(uid);
    for (int32_t uid : gone_) {
        HarvesterView* view = HarvesterQueries::RemoveHarvester(&roster_, uid);
        if (!view) continue;
        dropping_.clear();
        for (size_t i = 0; i < view->bodies.size(); ++i) {
            const HarvesterBodyView* body = view->bodies[i];
            dropping_.push_back(body && body->pile ? body->pile->model : PlantBundle{});
            // The whole train falls here, each pile bound to its pack in the same way as in
            // MatchTrailers.
            if (body && body->pile) {
                BindPile(uid, i, body->pile);
            }
        }
        const bool keep = !drive_;  // a driven view's character and controller start anew
        view->Die(dropping_, keep);
        // The player's view is told by its lack of an AI character. TakeSpareView compares this
        // flag, so a player's view is not handed to an AI.
        if (keep) spareViews_.push_back({view->GetComponent<CharacterHarvesterAi>() == nullptr, engine::Ref<HarvesterView>(view)});
    }
    // Once a refused harvester has left the field its id is forgotten, so a respawn under the same
    // id is tried afresh.
    unplaced_.erase(std::remove_if(unplaced_.begin(), unplaced_.end(), [&](int32_t id) { return !field.count(id); }), unplaced_.end());
    // The start and respawns: a view for every harvester the field has.
    for (const auto& [id, v] : field) {
        HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
        if (!view) {
            // Without this test a harvester that cannot get a view would be tried, and its error
            // logged, on each pass.
            if (Has(unplaced_, id)) continue;
            view = SpawnFollowing(v);
            if (!view) unplaced_.push_back(id);
            continue;  // placed where the field spawned it
        }
        if (drive_) {
            MatchTrailers(*view, id);  // the view is where it drove
            if (view->harvesterUIView) view->harvesterUIView->Update();
        } else {
            Place(*view, v);
        }
    }
    SyncTransferPoints();
    SyncProps();
    SyncCells();
    // Runs last, so that piles bound earlier in this pass are checked against the field's packs at
    // once.
    SyncPiles();
}

// Finds the field's pack that belongs to a dropped pile: still pickable, from the same owner and
// segment, and not bound to another pile. The search runs from the newest pack, because a
// harvester can drop the same segment more than once in a battle and the latest drop is the one
// meant. Pack 0 means that none was found. The pile is recorded even so, and SyncPiles then takes
// it off the map.
void HarvestViewMgr::BindPile(int32_t owner, size_t segment, const engine::Ref<HarvestPlantView>& pile) {
    int32_t pack = 0;
    if (followed_) {
        const auto& packs = followed_->Field().Packs();
        for (auto it = packs.rbegin(); it != packs.rend() && pack == 0; ++it) {
            if (!it->pickable || it->owner != owner || it->segment != static_cast<int32_t>(segment)) continue;
            const bool bound = std::any_of(piles_.begin(), piles_.end(), [&](const PileBinding& b) { return b.pack == it->id; });
            if (!bound) pack = it->id;
        }
    }
    piles_.push_back({pack, pile});
}

// Keeps the piles whose pack still lies on the field and picks up the others. The list is
// compacted in place: with A, B and C where B was taken, A stays, C moves to slot 1 and the list
// is cut to two.
void HarvestViewMgr::SyncPiles() {
    if (piles_.empty() || !followed_) return;
    const auto& packs = followed_->Field().Packs();
    size_t kept = 0;
    for (auto& b : piles_) {
        const bool lying = b.pack != 0 && std::any_of(packs.begin(), packs.end(), [&](const HarvestPlantPack& p) {
                               return p.id == b.pack && p.pickable;
                           });
        if (lying && b.view) {
            // A binding that already sits in its slot is not moved onto itself, which could empty
            // its reference.
            if (&piles_[kept] != &b) piles_[kept] = std::move(b);
            ++kept;
            continue;
        }
        if (HarvestPlantView* pile = b.view.Get()) {
            ++pilesPicked_;
            // Cleared before the pick-up plays. The pile is recycled only from the callback, and
            // its binding is dropped below without waiting for that.
            pile->pickable = false;
            pile->Pick([pile] { pile->Recycle(); });
        }
    }
    piles_.resize(kept);
}

namespace {
// 0 is an empty cell, 1 a planted one still growing and 2 a grown one. A negative grownAt means
// not grown yet, so plant type 3 with grownAt -1 gives 1, and with grownAt 0 it gives 2.
uint8_t CellState(const HarvestCell& c) { return c.plantType == 0 ? 0 : c.grownAt >= 0 ? 2 : 1; }
}  // namespace

// Pairs the field's areas and cells with the map's objects, then makes the reborn tips and the
// spares the battle will need. Pairing goes by position, so it does not depend on the order of
// either list. What finds no partner is left unbound, and later passes do not touch it.
void HarvestViewMgr::BindCells() {
    cells_.clear();
    tips_.clear();
    auto& areas = followed_->Field().AreasList();
    tips_.resize(areas.size());
    tipShown_.assign(areas.size(), false);
    const std::vector<HarvestAreaTrigger*> triggers = HarvestMapQueries::GetAreaTriggers();
    std::vector<std::pair<int32_t, size_t>> rebornCells;  // by crop type: each may stand as a seedling at once
    for (size_t a = 0; a < areas.size(); ++a) {
        const HarvestArea& area = areas[a];
        HarvestAreaTrigger* trigger = nullptr;
        for (HarvestAreaTrigger* t : triggers) {
            const engine::Vector3 at = t->GetTransform()->Position();
            // The tolerance absorbs rounding. It is tiny beside the 1.5 between neighbouring
            // cells, so it cannot catch the wrong one.
            if (std::abs(at.x - area.x) < 0.01f && std::abs(at.z - area.z) < 0.01f) trigger = t;
        }
        if (!trigger) continue;
        for (size_t c = 0; c < area.cells.size(); ++c) {
            const HarvestCell& cell = area.cells[c];
            for (const auto& t : trigger->cellViews) {
                const engine::Vector3 at = t ? t->Position() : engine::Vector3{};
                if (!t || std::abs(at.x - cell.x) >= 0.01f || std::abs(at.z - cell.z) >= 0.01f) continue;
                if (auto* view = t->GetGameObject()->GetComponent<HarvestCellView>()) {
                    // The view's fields are filled in before Init is called on it.
                    view->trigger = engine::Ref<HarvestAreaTrigger>(trigger);
                    view->reborn = area.isReborn;
                    view->plantType = cell.plantType;
                    view->Init();
                    // The present state is noted as already shown, so SyncCells acts only on
                    // changes from here on.
                    cells_.push_back({static_cast<uint32_t>(a), static_cast<uint32_t>(c), engine::Ref<HarvestCellView>(view), CellState(cell)});
                }
                break;
            }
        }
        if (area.isReborn)
            for (const HarvestCell& cell : area.cells) {
                if (cell.plantType == 0) continue;
                auto it = std::find_if(rebornCells.begin(), rebornCells.end(), [&](const auto& c) { return c.first == cell.plantType; });
                // Counts how many cells of each crop the reborn areas hold: two areas with 16
                // cells of one crop need 32 seedlings.
                if (it == rebornCells.end()) rebornCells.emplace_back(cell.plantType, 1);
                else ++it->second;
            }
        if (!area.isReborn || !engine::Template::IsRegistered(RebornCanvas::kTemplate)) continue;
        engine::GameObject* tip = engine::Instantiate(RebornCanvas::kTemplate, trigger->GetTransform());
        tip->GetTransform()->SetLocalPosition({0, 2.5f, 0});
        tip->GetTransform()->SetLocalScale({0.3f, 0.3f, 0.3f});
        if (auto* canvas = tip->GetComponent<RebornCanvas>()) {
            canvas->SetCamera();
            canvas->PrepareRotate();
            // Kept at the area's own index; areas without a tip leave their slot empty, and
            // SyncCells skips those.
            tips_[a] = engine::Ref<RebornCanvas>(canvas);
        }
        // Hidden at first, in agreement with tipShown_, so the tip appears at the first change the
        // field reports.
        tip->SetActive(false);
    }
    // The seedlings the cuts will show, made with the map rather than during play.
    for (const auto& [type, count] : rebornCells) HarvestCellView::PrepareSeedlings(type, count);
    // Likewise spare trailers, kSpareTrailers a harvester, and a pile for each, by crop in the
    // share of the map's planted cells that grow it (topped up: they are kept across battles).
    const int32_t trailers = kSpareTrailers * (HarvestConstants::kAiCount + 1);
    // Unlike the count above, this one takes in all areas, because trailers are loaded with any
    // crop on the map.
    std::vector<std::pair<int32_t, int32_t>> crops;  // crop, planted cells
    int32_t planted = 0;
    for (const HarvestArea& area : areas)
        for (const HarvestCell& cell : area.cells) {
            if (cell.plantType == 0) continue;
            ++planted;
            auto it = std::find_if(crops.begin(), crops.end(), [&](const auto& c) { return c.first == cell.plantType; });
            if (it == crops.end()) crops.emplace_back(cell.plantType, 1);
            else ++it->second;
        }
    HarvesterBodyView::KeepSpares(trailers);
    // Shares the piles out by crop, rounding up so that a rare crop still gets at least one. With
    // 40 trailers and 100 planted cells, 25 cells of a crop give 10 piles and 26 give 11. The
    // product is taken in 64 bits so that it cannot overflow, and planted is at least 1 here
    // because a crop is listed only for a planted cell.
    for (const auto& [crop, cellsOfCrop] : crops)
        HarvestPlantView::KeepSpares(crop, static_cast<int32_t>((static_cast<int64_t>(trailers) * cellsOfCrop + planted - 1) / planted));
}

void HarvestViewMgr::SyncCells() {
    auto& areas = followed_->Field().AreasList();
    for (CellBinding& b : cells_) {
        HarvestCellView* view = b.view.Get();
        // Bindings hold indices rather than pointers, so they are checked against the field's
        // present lists before use.
        if (!view || b.area >= areas.size() || b.cell >= areas[b.area].cells.size()) continue;
        const HarvestCell& cell = areas[b.area].cells[b.cell];
        const uint8_t state = CellState(cell);
        if (state == b.state) continue;
        if (state == 0) {
            // With somebody watching, the cut is played and AfterCut follows as its callback;
            // otherwise the cell goes straight to the result.
            if (watched)
                view->Cut([view] { view->AfterCut(); });
            else
                view->AfterCut();
        } else if (b.state == 0) {
            // An empty cell has been planted again, perhaps with another crop, so the type is
            // taken over before the regrowth starts.
            view->plantType = cell.plantType;
            view->Regrow(nullptr);
        }
        // A step from growing to grown only updates this note; the view is not called for it.
        b.state = state;
    }
    for (size_t a = 0; a < areas.size() && a < tips_.size(); ++a) {
        RebornCanvas* tip = tips_[a].Get();
        if (!tip) continue;
        const bool shown = areas[a].tipShown;
        // Switching the tip and its spinning happens only on a change, while the fill below is
        // renewed on each pass for as long as the tip is shown.
        if (shown != tipShown_[a]) {
            tipShown_[a] = shown;
            tip->GetGameObject()->SetActive(shown);
            if (shown)
                tip->StartRotate();
            else
                tip->StopRotate();
        }
        if (shown && tip->Progress()) tip->Progress()->fillAmount = areas[a].tipFill;
    }
}

void HarvestViewMgr::SyncProps() {
    auto& points = followed_->Field().PropPoints();
    props_.resize(points.size());
    hadProp_.resize(points.size(), false);
    for (size_t i = 0; i < points.size(); ++i) {
        const FieldPropPoint& p = points[i];
        if (p.haveProp == hadProp_[i]) continue;
        // Noted before the attempt to show it, so a prop that cannot be shown is logged once and
        // not tried again until the point has changed.
        hadProp_[i] = p.haveProp;
        if (!p.haveProp) {
            if (PropView* shown = props_[i].Get()) shown->PlayPickUp();
            // Only the point lets go of the view. The object stays in propObjects_ and can be used
            // again once it is idle.
            props_[i] = {};
            continue;
        }
        HarvestPropPoint* at = nullptr;
        if (const HarvestMapView* map = HarvestMapQueries::GetMapView())
            for (const auto& point : map->PropPoints()) {
                HarvestPropPoint* candidate = point.Get();
                if (!candidate) continue;
                const engine::Vector3 c = candidate->GetTransform()->Position();
                // Both sides know the point only by its place, so the map's point is the one
                // within 0.01 on each axis.
                if (std::abs(c.x - p.x) < 0.01f && std::abs(c.z - p.z) < 0.01f) at = candidate;
            }
        const PropModel* model = PropPicker::Get(p.propId);
        if (!at || !model || !engine::Template::IsRegistered(model->Model)) {
            engine::Log::Error("harvest: prop " + std::to_string(p.propId) + " cannot be shown at (" + std::to_string(p.x) + ", " +
                               std::to_string(p.z) + ")");
            continue;
        }
        // A picked prop of the model, hidden, is placed again; else a new one is made.
        PropView* view = nullptr;
        for (const auto& made : propObjects_) {
            PropView* candidate = made ? made->GetComponent<PropView>() : nullptr;
            // Idle keeps a prop whose pick-up is still playing from being taken away, and the
            // model must be the same because the object was built from that template.
            if (candidate && candidate->Idle() && candidate->model.Model == model->Model) view = candidate;
        }
        engine::GameObject* object = view ? view->GetGameObject() : engine::Instantiate(model->Model);
        if (view) {
            view->Reset();
            object->SetActive(true);
        } else {
            // The prop template has no such component of its own, so it is added once, when the
            // object is made. propObjects_ then keeps the object until Release destroys it.
            view = object->AddComponent<PropView>();
            propObjects_.emplace_back(object);
        }
        object->GetTransform()->SetPosition(at->GetTransform()->Position());
        view->Init(*model, at);
        if (drive_) {
            // Its blade's pick-up takes it off the battle's point.
            HarvestCoreMgr* core = followed_;
            // Captures the index and not the point's address, since the field's list could have
            // changed by the time this runs; for the same reason the index is tested again. With
            // haveProp cleared, the next SyncProps sees the point as emptied.
            view->onPickedUp = [core, i] {
                auto& battlePoints = core->Field().PropPoints();
                if (i < battlePoints.size()) battlePoints[i].haveProp = battlePoints[i].colliderOn = false;
            };
        }
        at->HaveProp = true;
        view->GrowIn();
        props_[i] = engine::Ref<PropView>(view);
    }
}

// Shows which teleports are open and who is passing through. The map's point that lies inside a
// teleport's zone is taken as its picture, so the order of the two lists need not agree.
void HarvestViewMgr::SyncTransferPoints() {
    HarvestMapView* map = followed_->MapController().Holder().GetMapView();
    auto& teleports = followed_->Field().Teleports();
    inTransit_.resize(teleports.size(), 0);
    for (size_t i = 0; i < teleports.size(); ++i) {
        const FieldTransPoint& t = teleports[i];
        HarvestTransPoint* point = nullptr;
        for (const auto& p : map->TransferPoints()) {
            const engine::Vector3 at = p ? p->GetTransform()->Position() : engine::Vector3{};
            if (p && t.zone.Contains(at.x, at.z)) point = p.Get();
        }
        if (!point) continue;
        point->ShowOpen(t.open);
        // A transit starts when a harvester is in transfer from this point and ends when it is out.
        int32_t now = 0;
        for (const auto& [id, v] : followed_->Field().Views())
            if (v.inTransfer && v.transferPoint == static_cast<int32_t>(i)) now = id;
        if (now == inTransit_[i]) continue;
        // The old transit is ended before a new one begins: if harvester 3 is followed directly by
        // 5, the point first ends 3 and then starts 5, all in one pass.
        if (inTransit_[i] != 0) point->ShowTransit(inTransit_[i], false);
        if (now != 0) {
            point->ShowTransit(now, true);
            ++transits_;
        }
        inTransit_[i] = now;
    }
}

// Starts the look that belongs to a buff. Each case has its counterpart in OnRemoveBuff, so a new
// look needs an entry in both or it would stay on. Harvesters without a view and other buff types
// are passed over.
void HarvestViewMgr::OnAddBuff(const EventHarvestAddBuff& e) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, e.uid);
    if (!view) return;
    switch (e.type) {
        case HarvestBuffType::SpeedDown30Percent: view->ShowWave(); break;
        case HarvestBuffType::SpeedUp20Percent: view->ShowSpeedUp(); break;
        case HarvestBuffType::Gear: view->UseGearBlade(); break;
        case HarvestBuffType::UnCheckable: view->StartBlink(); break;
        case HarvestBuffType::UnHarmed: view->ShowShield(); break;
        default: break;
    }
}

void HarvestViewMgr::OnRemoveBuff(const EventHarvestRemoveBuff& e) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, e.uid);
    if (!view) return;
    switch (e.type) {
        case HarvestBuffType::SpeedDown30Percent: view->HideWave(); break;
        case HarvestBuffType::SpeedUp20Percent: view->HideSpeedUp(); break;
        // The end of the gear brings the reel back, so the harvester is not left without a blade.
        case HarvestBuffType::Gear: view->UseScrollBlade(); break;
        case HarvestBuffType::UnCheckable: view->StopBlink(); break;
        case HarvestBuffType::UnHarmed: view->HideShield(); break;
        default: break;
    }
}

// --- driving the field ----------------------------------------------------------------------------

bool HarvestViewMgr::Place(int32_t id, float& x, float& z, float& fx, float& fz) {
    const HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
    // False tells the caller that there is no view to read; the four outputs are then left as they
    // were.
    if (!view) return false;
    const engine::Transform* t = view->GetTransform();
    const engine::Vector3 p = t->Position(), f = t->Forward();
    x = p.x;
    z = p.z;
    fx = f.x;
    fz = f.z;
    return true;
}

void HarvestViewMgr::Trailers(int32_t id, std::vector<std::pair<float, float>>& out) {
    // Emptied first, so an unknown harvester gives an empty list rather than what the caller's
    // vector held before.
    out.clear();
    const HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
    if (!view) return;
    for (const HarvesterBodyView* body : view->bodies) {
        // Stops at the first gap instead of skipping it, so that an index in the result is the
        // index of the trailer in the train.
        if (!body) break;
        const engine::Vector3 p = body->GetTransform()->Position();
        out.emplace_back(p.x, p.z);
    }
}

void HarvestViewMgr::MoveTo(int32_t id, float x, float z) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
    if (!view) return;
    engine::Transform* t = view->GetTransform();
    // Only x and z come from the field; the view keeps its own height and heading.
    t->SetPosition({x, t->Position().y, z});
}

bool HarvestViewMgr::GetInput(int32_t id, float& x, float& z) const {
    const CharacterHarvester* character = HarvesterQueries::GetCharacterHarvester(&roster_, id);
    const engine::InputReader* input = character ? character->Input() : nullptr;
    if (!input) return false;
    x = input->axisInput.x;
    // The stick's vertical axis steers along z, since the field lies in the x and z plane.
    z = input->axisInput.y;
    return true;
}

void HarvestViewMgr::SetInput(int32_t id, float x, float z) { HarvesterQueries::SetInput(&roster_, id, {x, z}); }

// Hands the start of a transfer to the view, with the entry point taken at the view's own height.
// Without a view, onDone is not called.
void HarvestViewMgr::StartTransfer(int32_t id, float entryX, float entryZ, std::function<void()> onDone) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
    if (!view) return;  // the field's limit brings it out
    view->StartTransfer({entryX, view->GetTransform()->Position().y, entryZ}, std::move(onDone));
}

// Brings a harvester out at the exit with its whole train. The transfer state is cleared first,
// together with the trail and the last position, which belong to the entry side; left in place,
// they would describe a path that the jump has broken.
void HarvestViewMgr::EndTransfer(int32_t id, float x, float z) {
    HarvesterView* view = HarvesterQueries::GetView(&roster_, id);
    if (!view) return;
    view->enterTransfer = false;
    view->ClearTrail();
    view->lastLogicPosition = {0, 0, 0};
    view->enterTransferBodyIndex.clear();
    engine::Transform* t = view->GetTransform();
    const engine::Vector3 exit{x, t->Position().y, z};
    t->SetPosition(exit);
    // The head comes out at the arrival scale while the trailers go back to full size.
    t->SetLocalScale({HarvestTransPoint::kArrivalScale, HarvestTransPoint::kArrivalScale, HarvestTransPoint::kArrivalScale});
    for (HarvesterBodyView* body : view->bodies)
        if (body) {
            // All trailers are stacked on the exit point itself, whatever their place in the
            // train.
            body->GetTransform()->SetPosition(exit);
            body->GetTransform()->SetLocalScale({1, 1, 1});
            body->playAnim = false;
        }
}
