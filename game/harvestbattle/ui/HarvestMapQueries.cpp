/*
 * Loads a map view from its template and answers what the rest of the harvest game asks about that
 * map and its harvesters. A successful load makes the loader current; the map queries reach the
 * view through it on every call and keep nothing themselves. The harvester queries look views and
 * characters up by uid in a roster. Without a map, block, roster or view, the lookups give null,
 * an empty list, zero, false or an infinite distance, and the actions on a harvester skip the part
 * that needs it. Unload undoes the load and clears the follow and drive flags.
 */
#include "game/harvestbattle/ui/HarvestMapQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/InputReader.h"
#include "engine/tween/LensTween.h"
#include "engine/render/VirtualCamera.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"
#include "game/harvestbattle/ui/CharacterHarvester.h"
#include "game/harvestbattle/ui/HarvestMapView.h"
#include "game/harvestbattle/ui/HarvesterHeadView.h"
#include "game/harvestbattle/ui/HarvesterView.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"

using engine::Vector3;

namespace {

double Draw() { return HarvestViewRandom::Source().NextDouble(); }

bool IsLocal(const HarvestBattleData* data, int32_t uid) { return data && HarvestBattleQueries::IsPlayer(data, uid); }

}  // namespace

// --- the loader -----------------------------------------------------------------------------------

HarvestMapLoader::~HarvestMapLoader() {
    // Another loader may have become current since; its map must stay reachable when this one
    // goes.
    if (current_ == this) current_ = nullptr;
}

bool HarvestMapLoader::Load(int32_t mapId) {
    const std::string name = kTemplatePrefix + std::to_string(mapId);
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Error("Harvest map template " + name + " is missing; no map is loaded.");
        return false;
    }
    engine::GameObject* object = engine::Instantiate(engine::Template::Get(name), Vector3{0, 0, 0}, engine::Quaternion::identity);
    auto* view = object->GetComponent<HarvestMapView>();
    if (!view) {
        engine::Log::Error("Harvest map template " + name + " has no map view; no map is loaded.");
        // The object already exists at this point, so it is destroyed here to leave nothing of the
        // failed load in the scene.
        engine::Destroy(object);
        return false;
    }
    view_ = engine::Ref<HarvestMapView>(view);
    // Set before the layout and the setup, so that a query made while they run already finds this
    // map.
    current_ = this;
    // The layout decides which areas are active and what they grow; Setup then initialises the
    // areas with those values in place.
    view->ApplyAreaLayout(mapId);
    view->Setup();
    return true;
}

void HarvestMapLoader::Unload() {
    if (HarvestMapView* view = view_.Get()) {
        // Teardown parks the cells found under the map object, so it has to run before that object
        // is destroyed.
        view->Teardown();
        engine::Destroy(view->GetGameObject());
    }
    view_ = {};
    // HarvestMapController::Load unloads first, so flags set before a load are lost; they have to
    // be set after it.
    followsBattle_ = drivesBattle_ = false;
    if (current_ == this) current_ = nullptr;
}

engine::Transform* HarvestMapLoader::EffectRoot() const {
    HarvestMapView* view = view_.Get();
    return view ? view->GetTransform() : nullptr;
}

void HarvestMapLoader::JoinDroppedPile(HarvesterBodyView* trailer) { HarvestMapQueries::AddPlantOf(trailer); }

// --- map queries ----------------------------------------------------------------------------------

HarvestMapView* HarvestMapQueries::GetMapView() {
    const HarvestMapLoader* loader = HarvestMapLoader::Current();
    return loader ? loader->GetMapView() : nullptr;
}

bool HarvestMapQueries::ViewsFollowBattle() {
    const HarvestMapLoader* loader = HarvestMapLoader::Current();
    return loader && loader->FollowsBattle();
}

HarvestBlockView* HarvestMapQueries::GetBlockView() {
    HarvestMapView* view = GetMapView();
    return view ? view->BlockView() : nullptr;
}

std::vector<HarvestAreaTrigger*> HarvestMapQueries::GetAreaTriggers() {
    std::vector<HarvestAreaTrigger*> out;
    if (HarvestBlockView* block = GetBlockView())
        for (const auto& t : block->areaTriggers)
            if (t) out.push_back(t.Get());
    return out;
}

HarvestAreaTrigger* HarvestMapQueries::FindAreaOf(const HarvesterBodyView* trailer) {
    // A null trailer stops here, because an empty entry in bodyViews also gives null and would
    // match it.
    HarvestBlockView* block = trailer ? GetBlockView() : nullptr;
    if (!block) return nullptr;
    for (const auto& area : block->areaTriggers)
        if (area)
            for (const auto& body : area->bodyViews)
                if (body.Get() == trailer) return area.Get();
    return nullptr;
}

void HarvestMapQueries::AddPlantOf(HarvesterBodyView* trailer) {
    HarvestAreaTrigger* area = FindAreaOf(trailer);
    // No check for duplicates: a pile joined twice counts twice in GetAreaWeight, and RemovePlant
    // takes out one entry per call.
    if (area && trailer->pile) area->plantViews.push_back(trailer->pile);
}

void HarvestMapQueries::RemovePlant(HarvestAreaTrigger* area, const HarvestPlantView* plant) {
    if (!area) return;
    auto& list = area->plantViews;
    auto it = std::find_if(list.begin(), list.end(), [plant](const auto& p) { return p.Get() == plant; });
    if (it != list.end()) list.erase(it);
}

void HarvestMapQueries::RemovePlantEverywhere(const HarvestPlantView* plant) {
    HarvestBlockView* block = plant ? GetBlockView() : nullptr;
    if (!block) return;
    for (const auto& area : block->areaTriggers) RemovePlant(area.Get(), plant);
}

// One point per cell and kPlantWeight per pile: 40 cells and 2 piles weigh 40 + 25 * 2 = 90. A
// null area weighs 0.
int32_t HarvestMapQueries::GetAreaWeight(const HarvestAreaTrigger* area) {
    if (!area) return 0;
    return static_cast<int32_t>(area->cellViews.size()) + kPlantWeight * static_cast<int32_t>(area->plantViews.size());
}

bool HarvestMapQueries::IsInRebornArea(const HarvestAreaTrigger* area) {
    const HarvestMapView* view = GetMapView();
    if (!area || !view) return false;
    // Only the area's own position is tested, so an area whose edge merely overlaps a reborn zone
    // does not count.
    const Vector3 at = area->GetTransform()->Position();
    for (const auto& reborn : view->RebornAreas())
        if (reborn && reborn->Contains(at)) return true;
    return false;
}

bool HarvestMapQueries::IsInWaterArea(const engine::Transform* cell) {
    const HarvestMapView* view = GetMapView();
    if (!cell || !view) return false;
    for (const auto& water : view->WaterAreas())
        if (water && water->Contains(cell->Position())) return true;
    return false;
}

bool HarvestMapQueries::IsInTransferArea(const engine::Transform* cell) {
    const HarvestMapView* view = GetMapView();
    if (!cell || !view) return false;
    for (const auto& point : view->TransferPoints())
        if (point && point->Contains(cell->Position())) return true;
    return false;
}

std::vector<HarvestPropPoint*> HarvestMapQueries::GetPropPoints() {
    std::vector<HarvestPropPoint*> out;
    if (const HarvestMapView* view = GetMapView())
        for (const auto& p : view->PropPoints())
            if (p) out.push_back(p.Get());
    return out;
}

bool HarvestMapQueries::HasPropPoints() { return !GetPropPoints().empty(); }

int32_t HarvestMapQueries::CountFilledPropPoints() {
    int32_t n = 0;
    for (const HarvestPropPoint* p : GetPropPoints()) n += p->HaveProp;
    return n;
}

// Shuffles by sorting on random keys. If the empty points A, B and C draw 0.7, 0.2 and 0.5, the
// order is B, C, A, and a count of 2 returns B and C. One number is drawn for each empty point
// whatever the count, so the count does not change how far the shared source moves on. A count of
// zero or less returns an empty list.
std::vector<HarvestPropPoint*> HarvestMapQueries::PickEmptyPropPoints(int32_t count) {
    std::vector<std::pair<double, HarvestPropPoint*>> keyed;
    for (HarvestPropPoint* p : GetPropPoints())
        if (!p->HaveProp) keyed.emplace_back(Draw(), p);
    // Stable, so points with equal keys keep the map's order and the same draws give the same
    // pick.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HarvestPropPoint*> out;
    for (const auto& [key, p] : keyed) {
        if (static_cast<int32_t>(out.size()) >= count) break;
        out.push_back(p);
    }
    return out;
}

// --- harvester queries ----------------------------------------------------------------------------

HarvesterRoster* HarvesterQueries::GetRegistry() { return HarvesterRoster::Current(); }

HarvesterView* HarvesterQueries::GetView(const HarvesterRoster* registry, int32_t uid) {
    if (!registry) return nullptr;
    const auto* view = registry->views.Find(uid);
    return view ? view->Get() : nullptr;
}

HarvesterView* HarvesterQueries::GetOwnView() {
    const HarvestBattleData* data = HarvestBattleQueries::BattleData();
    return data ? GetView(GetRegistry(), data->PlayerId()) : nullptr;
}

CharacterHarvester* HarvesterQueries::GetCharacterHarvester(const HarvesterRoster* registry, int32_t uid) {
    if (!registry) return nullptr;
    const auto* harvester = registry->characters.Find(uid);
    return harvester ? harvester->Get() : nullptr;
}

HarvesterView* HarvesterQueries::RemoveHarvester(HarvesterRoster* registry, int32_t uid) {
    if (!registry) return nullptr;
    // Looked up before the entries go, since the view is handed back to the caller; the character
    // entry is removed even when there is no view.
    HarvesterView* view = GetView(registry, uid);
    registry->views.Remove(uid);
    registry->characters.Remove(uid);
    return view;
}

void HarvesterQueries::OnTrailerAdded(const HarvestBattleData* data, const HarvesterRoster* registry, int32_t uid,
                                      int32_t cropType) {
    if (IsLocal(data, uid)) AudioController::Instance().PlayOneShotSfx("sfx_cut3");
    if (HarvesterView* view = GetView(registry, uid)) view->AddBody(cropType);
}

void HarvesterQueries::ShowLevelUp(const HarvestBattleData* data, const HarvesterRoster* registry, int32_t uid) {
    const bool local = IsLocal(data, uid);
    if (local) AudioController::Instance().PlayOneShotSfx("Upgrade1");
    HarvesterView* view = GetView(registry, uid);
    if (!view) return;
    if (BaseEffect* effect = BaseEffect::Play("Level_Up", {0, -1.3f, 0}, view->GetTransform(), 1)) effect->duration = 0.8f;
    if (view->harvesterUIView) view->harvesterUIView->PlayLevelUpEffect();
    if (view->scrollView) {
        view->scrollView->Widen(HarvesterScrollView::kLevelUpWiden, HarvesterScrollView::kLevelUpWidenSeconds);
        view->scrollView->Pulse();
    }
    if (!local) return;
    HarvestCameraMgr* cameras = HarvestCameraMgr::Instance();
    // The target counts from the lens as it stands: a field of view of 40 goes to 42, and the next
    // level takes it to 44.
    if (engine::VirtualCamera* camera = cameras ? cameras->PlayerCamera() : nullptr)
        engine::tween::DOFieldOfView(camera, camera->fieldOfView + 2, 0.3f);
}

void HarvesterQueries::RotateInput(const HarvesterRoster* registry, int32_t uid, float degrees) {
    CharacterHarvester* harvester = GetCharacterHarvester(registry, uid);
    engine::InputReader* input = harvester ? harvester->Input() : nullptr;
    if (!input) return;
    const float a = degrees * static_cast<float>(M_PI / 180.0);
    // Copied first, because both new components need the old x and y. With 90 degrees, (1, 0)
    // becomes (0, 1); the length stays the same.
    const engine::Vector2 v = input->axisInput;
    input->axisInput = {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

void HarvesterQueries::SetInput(const HarvesterRoster* registry, int32_t uid, engine::Vector2 direction) {
    CharacterHarvester* harvester = GetCharacterHarvester(registry, uid);
    engine::InputReader* input = harvester ? harvester->Input() : nullptr;
    if (!input) return;
    const float length = direction.magnitude();
    // Only the direction is kept: (3, 4) has length 5 and becomes (0.6, 0.8). A direction too
    // short to divide by becomes zero input.
    input->axisInput = length > 0.00001f ? engine::Vector2{direction.x / length, direction.y / length} : engine::Vector2{};
}

float HarvesterQueries::DistanceToOwnHarvester(const HarvestBattleData* data, const HarvesterRoster* registry,
                                               const Vector3& point) {
    const HarvesterView* view = data ? GetView(registry, data->PlayerId()) : nullptr;
    // Infinity makes a missing harvester lose every test for being closer than some limit.
    if (!view) return std::numeric_limits<float>::infinity();
    return view->DistanceTo(point);
}

bool HarvesterQueries::IsAnyHarvesterNear(const HarvesterRoster* registry, const Vector3& point) {
    if (!registry) return false;
    // Measured to the view's own position, height included, and strictly: a harvester exactly 5
    // away does not count, and trailers are not measured.
    for (const auto& [uid, view] : registry->views)
        if (view && Vector3::Distance(view->GetTransform()->Position(), point) < kNearDistance) return true;
    return false;
}
