/*
 * Runs the model of one harvester: plants added to it pile up as pending, turn into body bundles
 * and raise its level, while its attributes are kept as fixed-point values in families of ten. An
 * AI harvester also has a table of states, of which the current one is ticked each frame and
 * steers through the battle's AI world. Init has to come first, and Release empties the entity but
 * keeps its storage and components for another Init. The AI states look the world up through the
 * current battle on each use and do nothing when there is none.
 */
#include "game/harvestbattle/HarvesterEntity.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/IHarvestBattle.h"

int32_t ComponentTypeIndex::Next() {
    // True from index 199 on, the last of the 200 slots. The index is handed out all the same, and
    // AddComponent grows the slots to fit.
    if (next_ + 1 > kCapacity - 1)
        engine::Log::Error("默认Component容量需调整！！！，currentIndex ：" + std::to_string(next_));
    return next_++;
}

FixedPoint64 AttributeComponent::Get(HarvestAttribute attribute) const {
    if (!owner_) return FixedPoint64{};
    const auto& values = owner_->Attributes().values;
    auto it = values.find(static_cast<int32_t>(attribute));
    return it == values.end() ? FixedPoint64{} : it->second;
}

void AttributeComponent::Set(HarvestAttribute attribute, FixedPoint64 value) {
    if (!owner_) return;
    owner_->Attributes().values[static_cast<int32_t>(attribute)] = value;
    Recompute(attribute);
}

// Ids come in families of ten: the multiple of ten holds the derived value, and +1, +2 and +3 hold
// base, addition and percent. With 121 = 10, 122 = 5 and 123 = 0.2, entry 120 becomes 10 + 5 + 10
// * 0.2 = 17. A derived value set directly lasts only until the next write to a member of its
// family.
void AttributeComponent::Recompute(HarvestAttribute attribute) {
    const int32_t a = static_cast<int32_t>(attribute);
    if (!owner_ || a < 10 || a > 999 || a % 10 == 0) return;
    const int32_t base = a - a % 10;
    auto at = [this](int32_t id) { return Get(static_cast<HarvestAttribute>(id)); };
    // Stored straight into the map, because Set would call back into this method.
    owner_->Attributes().values[base] = at(base + 1) + at(base + 2) + at(base + 1) * at(base + 3);
}

namespace {
IHarvestAiWorld* AiWorld() {
    auto* battle = IHarvestBattle::Current();
    return battle ? battle->AiWorld() : nullptr;
}
}  // namespace

size_t FindResAiState::PickIndex(float pickFraction, size_t n) {
    // The small subtraction keeps float error from pushing a whole product up one index: 0.2f * 5
    // is slightly above 1 and still gives 1. A fraction of 0 takes the best candidate; 1 gives n,
    // which the next line brings back to the last.
    auto index = static_cast<size_t>(std::max(0.0, std::ceil(static_cast<double>(pickFraction) * static_cast<double>(n) - 1e-6)));
    return index >= n ? n - 1 : index;
}

void FindResAiState::Enter() {
    stateId = HarvesterAiStateId::FindResState;
    auto* world = AiWorld();
    start = world ? world->GameTime() : 0;
    interval = 2;
    ChooseTarget();
}

void FindResAiState::Tick() {
    auto* world = AiWorld();
    // Switching to the state already current runs Exit and Enter again, which restarts the clock
    // and chooses a new target once more than two seconds have passed.
    if (world && interval < world->GameTime() - start && owner_ && owner_->AiStates())
        owner_->AiStates()->Switch(HarvesterAiStateId::FindResState);
}

void FindResAiState::ChooseTarget() {
    auto* world = AiWorld();
    if (!world || !owner_) return;
    float vx, vy, vz;
    // This and the other early returns leave the harvester's last input in force.
    if (!world->ViewPosition(owner_->Id(), vx, vy, vz)) return;
    const auto* config = world->Config(owner_->Id());
    if (!config) return;
    candidates_.clear();
    candidates_.reserve(world->Areas().size());  // once: later choices reuse the room
    for (const auto& area : world->Areas()) {
        const float dx = area.x - vx, dy = area.y - vy, dz = area.z - vz;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d > HarvestConstants::kAiSearchRadius) continue;
        HarvestTargetCandidate c{area.x, area.y, area.z, area.plants, d, area.heads, area.bodies, 0};
        // A plain weighted sum where higher is better, so distance counts against an area only if
        // its weight is negative.
        c.score = config->countWeight * static_cast<float>(c.plants) + config->distanceWeight * d +
                  config->headWeight * static_cast<float>(c.heads) + config->bodyWeight * static_cast<float>(c.bodies);
        candidates_.push_back(c);
    }
    if (candidates_.empty()) return;
    std::sort(candidates_.begin(), candidates_.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    // The profile index wraps, so 7 uses profile 2.
    const auto& profile = HarvestConstants::kAiProfiles[static_cast<size_t>(owner_->ProfileIndex()) % 5];
    const auto& target = candidates_[PickIndex(profile.pickFraction, candidates_.size())];
    float x = target.x - vx, z = target.z - vz;
    const float len = std::sqrt(x * x + z * z);
    // The target is straight above, below or at the harvester; dividing by this length would give
    // no usable direction, so the input becomes zero.
    if (len <= 1e-5f) {
        x = z = 0;
    } else {
        x /= len;
        z /= len;
    }
    world->SetInput(owner_->Id(), x, z);
}

void RandomMoveAiState::Enter() {
    stateId = HarvesterAiStateId::RandomMoveState;
    auto* world = AiWorld();
    if (!world || !owner_) return;
    start = world->GameTime();
    duration = world->RandomRange(HarvestConstants::kRandomMoveMin, HarvestConstants::kRandomMoveMax);
    const float a = world->RandomRange(HarvestConstants::kTurnMin, HarvestConstants::kTurnMax) * 3.14159265f / 180.0f;
    float x, z;
    world->GetInput(owner_->Id(), x, z);
    // Turns the present input by the angle and keeps its length: (1, 0) turned by 90 degrees
    // becomes (0, 1). A zero input stays zero, so this state cannot start a standing harvester.
    world->SetInput(owner_->Id(), x * std::cos(a) - z * std::sin(a), x * std::sin(a) + z * std::cos(a));
}

void RandomMoveAiState::Tick() {
    auto* world = AiWorld();
    if (world && duration < world->GameTime() - start && owner_ && owner_->AiStates())
        owner_->AiStates()->Switch(HarvesterAiStateId::RandomMoveState);
}

// Must run before Switch, since the states are made here. Reset clears each state's owner and
// active mark, and SetOwner then sets both again, so the order of the two loops matters.
void HarvesterAiStateTable::Setup(HarvesterEntity* owner) {
    current_ = nullptr;
    if (states_.empty()) {
        states_[HarvesterAiStateId::RandomMoveState] = std::make_unique<RandomMoveAiState>();
        states_[HarvesterAiStateId::FindResState] = std::make_unique<FindResAiState>();
    } else {
        for (auto& [id, state] : states_) state->Reset();
    }
    for (auto& [id, state] : states_) state->SetOwner(owner);
}

void HarvesterAiStateTable::Switch(HarvesterAiStateId id) {
    HarvesterAiState* next = Get(id);
    // A refused switch leaves the current state running, without an Exit.
    if (!next || !next->CanEnter()) return;
    if (current_) current_->Exit();
    // Set before Enter, so that code reached from Enter already sees the new state as current.
    current_ = next;
    current_->Enter();
}

void HarvesterAiStateTable::StopCurrent() {
    if (current_) current_->Exit();
    current_ = nullptr;
}

HarvesterAiState* HarvesterAiStateTable::Get(HarvesterAiStateId id) const {
    auto it = states_.find(id);
    return it == states_.end() ? nullptr : it->second.get();
}

void HarvesterEntity::Init(int32_t id, bool isAi, int32_t profileIndex) {
    attributes_.Reset();
    attributes_.id = id;
    attributes_.isAi = isAi;
    components_.resize(static_cast<size_t>(std::max(ComponentTypeIndex::Capacity(), ComponentTypeIndex::Count())));
    pending_.clear();
    bundles_.clear();
    frameActions_.clear();
    profileIndex_ = isAi ? profileIndex : 0;
    if (isAi) {
        if (!ai_) ai_ = std::make_unique<HarvesterAiStateTable>();
        ai_->Setup(this);
        // Comes last because entering the state chooses a target at once and reads the id and
        // profile index set above.
        ai_->Switch(HarvesterAiStateId::FindResState);
    } else {
        ai_.reset();
    }
}

int32_t HarvesterEntity::Score() const {
    // Each bundle counts as full, whatever its count field says: at 25 plants per bundle, 3
    // bundles and 4 pending plants score 79.
    return static_cast<int32_t>(pending_.size()) + static_cast<int32_t>(bundles_.size()) * HarvestConstants::kPlantsPerBundle;
}

HarvesterEntity::HarvesterEntity() {
    pending_.reserve(static_cast<size_t>(HarvestConstants::kPlantsPerBundle));
    bundles_.reserve(static_cast<size_t>(HarvestConstants::kReservedTrailers));
}

void HarvesterEntity::AddPlants(int32_t type, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        pending_.push_back(type);
        if (static_cast<int32_t>(pending_.size()) >= HarvestConstants::kPlantsPerBundle) {
            // The plant that fills the bundle gives its type to the whole of it. Pending is
            // cleared before the hook runs, so Score seen from there does not count these plants
            // twice.
            bundles_.insert(bundles_.begin(), PlantBundle{type, HarvestConstants::kPlantsPerBundle});
            pending_.clear();
            if (OnBundle) OnBundle(Id(), type);
        }
        UpdateLevel();
    }
}

// Thresholds are steps, each taken off what the earlier ones left. With steps of 10 and 20, a
// score of 35 passes the first with 25 left and the second with 5 left, giving level 3. The level
// never drops here, and the hook fires once for each level gained.
void HarvesterEntity::UpdateLevel() {
    int32_t remaining = Score();
    const auto& t = HarvestConstants::kLevelThresholds;
    for (size_t i = 2; i <= t.size() + 1; ++i) {
        if (remaining < t[i - 2]) continue;
        remaining -= t[i - 2];
        if (attributes_.level < static_cast<int32_t>(i)) {
            attributes_.level = static_cast<int32_t>(i);
            if (OnLevelUp) OnLevelUp(Id(), attributes_.level);
        }
    }
}

float HarvesterEntity::LevelProgress() const {
    int32_t remaining = Score();
    for (int32_t t : HarvestConstants::kLevelThresholds) {
        // Progress is within the current step: with steps of 10, 20 and 30, a score of 35 gives 5
        // / 30. Past the last step it stays at 1.
        if (remaining < t) return static_cast<float>(remaining) / static_cast<float>(t);
        remaining -= t;
    }
    return 1.0f;
}

void HarvesterEntity::FrameTick() {
    if (ai_ && ai_->Current() && ai_->Current()->active) ai_->Current()->Tick();
    for (size_t i = 0; i < frameActions_.size(); ++i) frameActions_[i]();
}

int32_t HarvesterEntity::Release() {
    // Read before the clear below, as the caller needs the number to correct the battle's total.
    const auto left = static_cast<int32_t>(pending_.size());
    if (ai_) ai_->StopCurrent();
    pending_.clear();
    bundles_.clear();
    detached_.resize(components_.size());
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) {
            components_[i]->Detach();
            // Kept under the same slot index, which is how AddComponent finds the old component of
            // a type and attaches it again.
            detached_[i] = std::move(components_[i]);
        }
    frameActions_.clear();
    return left;
}

bool HarvesterEntity::HasFlag(HarvestAttribute attribute) const {
    auto it = attributes_.values.find(static_cast<int32_t>(attribute));
    // An attribute that was never set counts as off, as does a value of zero or less.
    return it != attributes_.values.end() && it->second > FixedPoint64{};
}
