/*
 * Shows the plants of the field's cells, regrows them after a cut while recycling their objects,
 * and spins the ring of the reborn tip. Make takes a spare or instantiates a template and records
 * the object in made_; Release moves it from there to a spare list. A cell goes through Init, Cut,
 * AfterCut and Regrow, with Update stepping the growth. Between maps, ReserveParking, Park and
 * ParkSpareSeedlings bring the objects under a holder that outlives the scene. Some lookups
 * compare template names by address, so names have to come from MatureTemplate or
 * SeedlingTemplate.
 */
#include "game/harvestbattle/ui/HarvestCellView.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/RotateBy.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/CameraKit.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"

namespace {

void LogMissingOnce(const std::string& name) {
    static std::set<std::string> logged;
    // The insert succeeds just the first time for a name, so repeated regrowths do not flood the
    // log.
    if (logged.insert(name).second) engine::Log::Warning("harvest: no plant template " + name);
}

// An unordered_map keeps its elements in place when it rehashes, so the returned reference stays
// valid and its address can serve as the template's identity. Type 2201 with "_mature" gives
// "model_digital_2201_mature".
const std::string& KeptName(std::unordered_map<int32_t, std::string>& names, int32_t type, const char* suffix) {
    auto [it, added] = names.try_emplace(type);
    if (added) it->second = "model_digital_" + std::to_string(type) + suffix;
    return it->second;
}

// Where kept plants and seedlings wait between maps: switched off, kept across scenes.
engine::Ref<engine::GameObject>& SpareHolderObject() {
    static engine::Ref<engine::GameObject> holder;
    return holder;
}

engine::Transform* SpareHolder() {
    engine::Ref<engine::GameObject>& holder = SpareHolderObject();
    // Empty before the first use and again after DropParked; the holder is then made anew.
    if (!holder) {
        engine::GameObject* go = engine::GameObject::Create("HarvestSpares");
        go->SetActive(false);
        engine::DontDestroyOnLoad(go);
        holder = engine::Ref<engine::GameObject>(go);
    }
    return holder->GetTransform();
}

}  // namespace

const std::string& HarvestCellView::MatureTemplate(int32_t type) {
    static std::unordered_map<int32_t, std::string> names;
    return KeptName(names, type, "_mature");
}

const std::string& HarvestCellView::SeedlingTemplate(int32_t type) {
    static std::unordered_map<int32_t, std::string> names;
    return KeptName(names, type, "_seeding");
}

// When the slots are full the record is lost, so the caller has to destroy the object itself, as
// Make and Release do.
bool HarvestCellView::Slots::Add(Made made) {
    if (count == items.size()) return false;
    items[count++] = std::move(made);
    return true;
}

// Closes the gap and keeps the order: taking 0 of 3 moves slots 1 and 2 down and clears slot 2.
// The index must be below count.
HarvestCellView::Made HarvestCellView::Slots::Take(size_t i) {
    Made taken = std::move(items[i]);
    for (size_t j = i + 1; j < count; ++j) items[j - 1] = std::move(items[j]);
    items[--count] = {};
    return taken;
}

std::vector<HarvestCellView::Made>& HarvestCellView::SpareSeedlings() {
    static std::vector<Made> spares = [] {
        std::vector<Made> v;
        v.reserve(1024);
        return v;
    }();
    return spares;
}

// The key is the string's address, not its text; an equal string stored elsewhere would get a list
// of its own.
std::vector<HarvestCellView::Made>& HarvestCellView::SparePlants(const std::string* name) {
    static std::unordered_map<const std::string*, std::vector<Made>> spares;
    return spares[name];
}

void HarvestCellView::Park() {
    if (!IsActiveAndEnabled()) return;  // its map is being destroyed with it
    // A pending onGrown is dropped here without being called.
    StopGrowing();
    engine::Transform* holder = SpareHolder();
    // Objects already destroyed are dropped rather than kept. The loops below take from the end,
    // so Take has nothing to shift.
    auto keep = [holder](Made made) {
        engine::GameObject* object = made.object.Get();
        if (!object) return;
        object->SetActive(false);
        object->GetTransform()->SetParent(holder, false);
        if (made.seedling)
            SpareSeedlings().push_back(std::move(made));
        else
            SparePlants(made.name).push_back(std::move(made));
    };
    while (made_.count > 0) keep(made_.Take(made_.count - 1));
    while (spares_.count > 0) keep(spares_.Take(spares_.count - 1));
    // The objects are no longer in made_, and Release destroys what it does not find there; a
    // reference left here would let a later ReleasePlant destroy a parked plant.
    plant = {};
    seed = {};
}

void HarvestCellView::ReserveParking(const std::vector<HarvestCellView*>& cells) {
    // Static so that its storage is reused from call to call.
    static std::vector<std::pair<const std::string*, size_t>> counts;  // by kept name; a few
    counts.clear();
    size_t seedlings = 0;
    auto count = [&](const Slots& slots) {
        for (size_t i = 0; i < slots.count; ++i) {
            const Made& made = slots.items[i];
            if (!made.object) continue;
            if (made.seedling) {
                ++seedlings;
                continue;
            }
            auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& c) { return c.first == made.name; });
            if (at == counts.end()) counts.emplace_back(made.name, 1);
            else ++at->second;
        }
    };
    for (const HarvestCellView* cell : cells) {
        // The same condition as in Park, so cells that will keep nothing are not counted.
        if (!cell->IsActiveAndEnabled()) continue;
        count(cell->made_);
        count(cell->spares_);
    }
    // Room is added to what is already kept: 10 spares and 6 to come reserve 16.
    SpareSeedlings().reserve(SpareSeedlings().size() + seedlings);
    for (const auto& [name, n] : counts) {
        auto& spares = SparePlants(name);
        spares.reserve(spares.size() + n);
    }
}

// Release switches a seedling off but leaves it under its last cell's land, so it would be
// destroyed with the map unless moved to the holder first.
void HarvestCellView::ParkSpareSeedlings() {
    engine::Transform* holder = SpareHolder();
    for (const Made& made : SpareSeedlings())
        if (engine::GameObject* object = made.object.Get(); object && object->GetTransform()->Parent() != holder)
            object->GetTransform()->SetParent(holder, false);
}

size_t HarvestCellView::PrepareSeedlings(int32_t type, size_t count) {
    const std::string& name = SeedlingTemplate(type);
    if (!engine::Template::IsRegistered(name)) return 0;
    auto& spares = SpareSeedlings();
    // Live spares of this type count towards the target: with 3 kept and 5 wanted, 2 are made and
    // 2 is returned.
    size_t have = 0;
    for (const Made& made : spares) have += made.object && made.name == &name;
    engine::Transform* holder = SpareHolder();
    size_t made = 0;
    for (; have < count; ++have, ++made) {
        engine::GameObject* object = engine::Instantiate(name, holder);  // off with the holder
        object->SetActive(false);
        spares.push_back({&name, engine::Ref<engine::GameObject>(object), true});
    }
    return made;
}

void HarvestCellView::DropParked() {
    // The spare lists keep their entries; TakeSpare discards those whose object is gone as it
    // meets them.
    if (engine::GameObject* holder = SpareHolderObject().Get()) engine::Destroy(holder);
    SpareHolderObject() = {};
}

engine::GameObject* HarvestCellView::Make(const std::string& name, float scale, bool seedling) {
    engine::Transform* parent = farmLand ? farmLand.Get() : GetTransform();
    engine::GameObject* object = TakeSpare(name);
    if (!object) {
        if (!engine::Template::IsRegistered(name)) {
            LogMissingOnce(name);
            return nullptr;
        }
        object = engine::Instantiate(name, parent);
    } else if (object->GetTransform()->Parent() != parent) {
        object->GetTransform()->SetParent(parent, false);  // another cell's seedling
    }
    // With all four slots taken the object cannot be tracked, so it is destroyed and the caller
    // gets null, as it does for an unknown template.
    if (!made_.Add({&name, engine::Ref<engine::GameObject>(object), seedling})) {
        engine::Destroy(object);
        return nullptr;
    }
    // Rotation, scale and position are all set again because a spare still has those of its last
    // use.
    engine::Transform* t = object->GetTransform();
    const float yaw = plantType == kSunflower ? HarvestViewRandom::Range(65.0f, 115.0f) : HarvestViewRandom::Range(0.0f, 360.0f);
    t->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    t->SetLocalScale({scale, scale, scale});
    t->SetLocalPosition({0, 0, 0});
    return object;
}

void HarvestCellView::Init() {
    if (plantType == 0) return;
    InitPlant(1);
    // Measured on a plant made at scale 1, this becomes the target of later regrowths. Without a
    // plant the previous value stays.
    if (plant) fullScale_ = plant->GetTransform()->LocalScale();
}

void HarvestCellView::InitPlant(float scale) {
    // Releasing first puts the old plant among the spares, where Make can pick it up again if the
    // type is unchanged.
    ReleasePlant();
    plant = engine::Ref<engine::GameObject>(Make(MatureTemplate(plantType), scale, false));
}

// AfterCut leaves plantType at 0, so the caller has to set the new type before this. The plant
// stands at 0.8 for 0.6 s, then grows for 1.5 s, 2.1 s in all.
void HarvestCellView::Regrow(std::function<void()> onGrown) {
    InitPlant(0.8f);
    Grow(0.6f, std::move(onGrown));
}

namespace {
constexpr float kGrowSeconds = 1.5f;
}  // namespace

// A call during a running growth replaces it, and the earlier onGrown is never called.
void HarvestCellView::Grow(float delay, std::function<void()> onGrown) {
    StopGrowing();
    growing_ = true;
    growBegun_ = false;
    growDelay_ = std::max(delay, 0.0f);
    growTime_ = 0;
    onGrown_ = std::move(onGrown);
}

void HarvestCellView::StopGrowing() {
    growing_ = false;
    onGrown_ = nullptr;
}

// The regrowth: after the delay, the plant's scale from where it stands then to the full one
// (out-cubic); at the end onGrown, then the seedling goes.
void HarvestCellView::Update() {
    if (!growing_) return;
    growTime_ += engine::Time::DeltaTime();
    if (growTime_ < growDelay_) return;
    engine::Transform* t = plant ? plant->GetTransform() : nullptr;
    if (!growBegun_) {
        growBegun_ = true;
        if (t) growFrom_ = t->LocalScale();
    }
    // With a 0.6 s delay, 1.35 s in gives k = 0.5; out-cubic makes that 0.875, so a plant going
    // from 0.8 to 1 stands at 0.975. The cap at 1 makes a long frame land on the full scale.
    const float k = std::min((growTime_ - growDelay_) / kGrowSeconds, 1.0f);
    if (t) t->SetLocalScale(growFrom_ + (fullScale_ - growFrom_) * engine::tween::Evaluate(engine::tween::Ease::OutCubic, k));
    if (k < 1) return;
    // The callback is moved out and the state reset before the call, so a Grow started from inside
    // it is not wiped afterwards.
    std::function<void()> onGrown = std::move(onGrown_);
    StopGrowing();
    if (onGrown) onGrown();
    if (seed) {
        Release(seed.Get());
        seed = {};
    }
}

// Plays the cut without touching the plant or the type; AfterCut does that, and needs the type
// still set.
void HarvestCellView::Cut(const std::function<void()>& onCut) {
    if (plantType == 0) return;
    // Under the cell, 0.5 above it: it goes with the map.
    BaseEffect::Play("Land_VFX_" + std::to_string(plantType), {0, 0.5f, 0}, GetTransform(), 1);
    AudioController::Instance().PlayOneShotSfx("Pop1", 3.0f);
    if (onCut) onCut();
}

void HarvestCellView::AfterCut() {
    StopGrowing();
    ReleasePlant();
    // The seedling's template depends on plantType, so the type is cleared last. A seedling
    // already standing is kept instead of adding a second.
    if (reborn && !seed) seed = engine::Ref<engine::GameObject>(Make(SeedlingTemplate(plantType), kSeedlingScale, true));
    plantType = 0;
}

void HarvestCellView::ReleasePlant() {
    Release(plant.Get());
    plant = {};
}

// A plant or seedling that goes is switched off and kept for the next one of its name (a
// seedling for any cell): regrowth reuses it instead of making and destroying objects all battle.
void HarvestCellView::Release(engine::GameObject* object) {
    if (!object) return;
    // The record in made_ tells whether this is a seedling, which goes to the list shared by all
    // cells, or a plant, which stays with this cell while a slot is free.
    for (size_t i = 0; i < made_.count; ++i) {
        if (made_.items[i].object.Get() != object) continue;
        Made made = made_.Take(i);
        object->SetActive(false);
        if (made.seedling)
            SpareSeedlings().push_back(std::move(made));
        else if (!spares_.Add(std::move(made)))
            engine::Destroy(object);
        return;
    }
    // An object this cell has no record of cannot be filed under a name, so it is destroyed.
    engine::Destroy(object);
}

// Looks in the cell's own spares first, then among parked plants of the name, then in the shared
// seedlings. Null tells Make to instantiate a new object.
engine::GameObject* HarvestCellView::TakeSpare(const std::string& name) {
    for (size_t i = 0; i < spares_.count; ++i) {
        if (*spares_.items[i].name != name) continue;
        engine::GameObject* object = spares_.Take(i).object.Get();
        if (!object) return nullptr;  // destroyed meanwhile: make a new one
        object->SetActive(true);
        return object;
    }
    for (auto& plants = SparePlants(&name); !plants.empty();) {
        engine::GameObject* object = plants.back().object.Get();
        plants.pop_back();
        if (!object) continue;  // destroyed meanwhile
        object->SetActive(true);
        return object;
    }
    auto& seedlings = SpareSeedlings();
    // Going backwards allows removal by moving the last entry into the gap: with 5 entries and i =
    // 2, entry 4 moves to 2 and has already been checked.
    for (size_t i = seedlings.size(); i-- > 0;) {
        if (!seedlings[i].object) {  // went with its map
            seedlings[i] = std::move(seedlings.back());
            seedlings.pop_back();
            continue;
        }
        if (*seedlings[i].name != name) continue;
        engine::GameObject* object = seedlings[i].object.Get();
        seedlings[i] = std::move(seedlings.back());
        seedlings.pop_back();
        object->SetActive(true);
        return object;
    }
    return nullptr;
}

// --- the reborn tip ------------------------------------------------------------------------------

void RebornCanvas::SetCamera() {
    if (!lookAtCamera) return;
    HarvestCameraMgr* cameras = HarvestCameraMgr::Instance();
    lookAtCamera->SetupCamera(cameras ? cameras->WorldCamera() : nullptr);
}

void RebornCanvas::StartRotate() {
    engine::Transform* t = rotate ? rotate->GetTransform() : GetTransform();
    // The tween is reused while the target is the same transform; a changed target needs a new
    // one.
    if (rotateSequence_ && t == rotating_) {
        rotateSequence_->Restart();  // a running one's end puts the ring and the fill back first
        return;
    }
    StopRotate();
    MakeRotate(t);
    SetRotateEnd();
}

void RebornCanvas::PrepareRotate() {
    engine::Transform* t = rotate ? rotate->GetTransform() : GetTransform();
    // A ring already prepared or spinning on this transform is left as it is.
    if (rotateSequence_ && t == rotating_) return;
    StopRotate();
    MakeRotate(t);
    rotateSequence_->Kill();  // before its first step and before its end is set: nothing changes
    SetRotateEnd();
}

void RebornCanvas::MakeRotate(engine::Transform* t) {
    rotating_ = t;
    // A linear 360 degrees in 2 s is 180 degrees per second, with no visible jump where the loop
    // restarts. The link ties the tween to this game object.
    rotateSequence_ = engine::tween::DOLocalRotateBy(t, {0, 0, -360}, 2.0f, engine::tween::RotateLoop::Restart);
    rotateSequence_->SetEase(engine::tween::Ease::Linear).SetLoops(-1, engine::tween::LoopType::Restart).SetLink(GetGameObject());
}

void RebornCanvas::SetRotateEnd() {
    // The handler captures Refs instead of this, so it can run when the ring, the fill or the
    // canvas is already gone.
    engine::Ref<engine::Transform> ring(rotating_);
    engine::Ref<engine::ui::Image> fill = progress;
    rotateSequence_->OnKill([ring, fill] {
        if (ring) ring->SetLocalRotation(engine::Quaternion::identity);
        if (fill) fill->fillAmount = 1;
    });
}

void RebornCanvas::StopRotate() {
    // The tween is stopped but not discarded, so StartRotate can restart it.
    if (rotateSequence_) rotateSequence_->Kill();
}

// A stopped or prepared ring still holds its tween, so having one is not enough to count as
// rotating.
bool RebornCanvas::Rotating() const { return rotateSequence_ && rotateSequence_->IsActive(); }
