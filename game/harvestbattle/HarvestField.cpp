/*
 * Simulates the field: areas of plants, water, teleports, dropped piles, props, and a view with
 * head, trail and trailers for each harvester. A map is loaded, InitAreas plants it and SpawnAll
 * places the participants; then Step moves the views and handles zones, cuts and contacts, while
 * FrameUpdate runs teleport switching and regrowth on the elapsed battle time. Bundles and
 * attributes live in the battle data, positions here, joined by id. Rules called from here can
 * kill a harvester and drop its view, so views are looked up again by id after such calls. When
 * driver_ is set, it supplies positions and trailers.
 */
#include "game/harvestbattle/HarvestField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "engine/io/Resources.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/IHarvestBattle.h"
#include "game/harvestbattle/HarvestProps.h"
#include "game/activities/ActivityEvents.h"

namespace {
using Json = nlohmann::json;
// Four rows of four cells, 1.5 apart and centred on the area: the outer ones lie 0.75 inside the
// edges of the 6 by 6 square.
constexpr float kCellOffsets[4] = {-2.25f, -0.75f, 0.75f, 2.25f};

// Squared distance, which saves the root; limits compared with it must be squared too, so 25 means
// 5 units.
float Dist2(float ax, float az, float bx, float bz) { return (ax - bx) * (ax - bx) + (az - bz) * (az - bz); }

// Absent numbers take the defaults, but one of the wrong type makes value() throw, which LoadFrom
// catches to refuse the whole layout.
bool ReadZone(const Json& j, HarvestZone& z) {
    if (!j.is_object()) return false;
    z.frame.x = j.value("x", 0.0f);
    z.frame.z = j.value("z", 0.0f);
    z.width = j.value("width", 6.0f);
    z.length = j.value("length", 12.5f);
    return true;
}

EventBus* Bus() { return ActivityEvents::Bus(); }
}  // namespace

// Counts the cells a blade could cut now: a cell with grownAt at 0 or more holds a plant that is
// still growing.
int32_t HarvestArea::Planted() const {
    int32_t n = 0;
    for (const auto& c : cells) n += c.plantType != 0 && c.grownAt < 0;
    return n;
}

// Ids start at 1 and run nine to a line along negative z, then step 6 along negative x. Id 1 lies
// at (0, 0), id 9 at (0, -48), id 10 at (-6, 0) and id 12 at (-6, -12).
void HarvestField::AreaPosition(int32_t id, float& x, float& z) {
    x = -6.0f * static_cast<float>((id - 1) / 9);
    z = -6.0f * static_cast<float>((id - 1) % 9);
}

HarvestField::HarvestField(HarvestBattleData& data, engine::IRandomSource& random) : data_(data), random_(random) {}

bool HarvestField::Load(int32_t mapId) {
    const std::string tablePath = CsvDataModelLoader::HarvestMapPath(mapId);
    const std::string layoutPath = "HarvestMap/" + std::string(HarvestConstants::kMapPrefix) + std::to_string(mapId);
    auto table = engine::Resources::LoadText(tablePath);
    auto layout = engine::Resources::LoadText(layoutPath);
    if (!table || !layout) {
        engine::Log::Error("harvest: map " + std::to_string(mapId) + " missing: " + (table ? layoutPath : tablePath));
        return false;
    }
    return LoadFrom(*table, *layout, mapId);
}

// Clears the field first, so a refused map leaves it empty with loaded_ false, and Step and
// FrameUpdate then do nothing. Layout arrays that are absent count as empty, but the area table
// must have rows.
bool HarvestField::LoadFrom(const std::string& areaTable, const std::string& layout, int32_t mapId) {
    Unload();
    const auto rows = CsvDataModelLoader::ParseHarvestMap(areaTable, CsvDataModelLoader::HarvestMapPath(mapId));
    Json doc = Json::parse(layout, nullptr, false);
    if (rows.empty() || doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("harvest: map " + std::to_string(mapId) + " has no areas or no layout");
        return false;
    }
    try {
        for (const auto& j : doc.value("water", Json::array())) {
            HarvestZone z;
            if (ReadZone(j, z)) water_.push_back(z);
        }
        for (const auto& j : doc.value("reborn", Json::array())) {
            HarvestZone z;
            if (ReadZone(j, z)) reborn_.push_back(z);
        }
        for (const auto& pair : doc.value("teleports", Json::array())) {
            if (!pair.is_object() || !pair.contains("a") || !pair.contains("b")) continue;
            FieldTransPoint a, b;
            if (!ReadZone(pair["a"], a.zone) || !ReadZone(pair["b"], b.zone)) continue;
            a.timeRandomEnable = b.timeRandomEnable = pair.value("random", true);
            // The ends of a pair are stored next to each other and know one another by index,
            // which stays right when the vector grows. With two points stored, the new ones become
            // 2 and 3 and name 3 and 2 as opposites.
            const auto ia = static_cast<int32_t>(teleports_.size());
            a.opposite = ia + 1;
            b.opposite = ia;
            teleports_.push_back(a);
            teleports_.push_back(b);
            // Reserved on the stored points, as push_back copies a and b and a copied vector need
            // not keep spare room.
            for (auto* t : {&teleports_[teleports_.size() - 2], &teleports_.back()})
                t->recordHarvestList.reserve(8);  // a pair's users never allocate in a frame
        }
        for (const auto& j : doc.value("spawns", Json::array()))
            spawns_.push_back({j.value("x", 0.0f), j.value("z", 0.0f), j.value("fx", 0.0f), j.value("fz", 1.0f), false});
        for (const auto& j : doc.value("props", Json::array())) propPoints_.push_back({j.value("x", 0.0f), j.value("z", 0.0f)});
    } catch (const Json::exception& e) {
        engine::Log::Error("harvest: map " + std::to_string(mapId) + " layout: " + e.what());
        Unload();
        return false;
    }
    for (const auto& [key, row] : rows) {
        if (row.Active != 1 || row.ID < 1) continue;
        HarvestArea area;
        area.id = row.ID;
        AreaPosition(row.ID, area.x, area.z);
        area.plantType = row.ResType;
        for (float ox : kCellOffsets)
            for (float oz : kCellOffsets) area.cells.push_back({area.x + ox, area.z + oz});
        areas_.push_back(std::move(area));
    }
    mapId_ = mapId;
    loaded_ = true;
    return true;
}

// Leaves forgotten_ alone, so the map nodes kept there can serve the harvesters of the next map;
// NewView resets each one before use.
void HarvestField::Unload() {
    areas_.clear();
    water_.clear();
    reborn_.clear();
    teleports_.clear();
    spawns_.clear();
    propPoints_.clear();
    packs_.clear();
    views_.clear();
    aiAreas_.clear();
    loaded_ = false;
    mapId_ = 0;
}

bool HarvestField::IsBlocked(float x, float z) const {
    for (const auto& w : water_)
        if (w.Contains(x, z)) return true;
    for (const auto& t : teleports_)
        if (t.zone.Contains(x, z)) return true;
    return false;
}

// Plants the unblocked cells and adds them to the battle's total: an area of 16 cells with 3 under
// water adds 13. A second call on the same battle data would count them again. Whether an area
// regrows is decided by its centre alone, so a reborn zone that covers just a corner has no
// effect.
void HarvestField::InitAreas() {
    const float now = data_.Elapsed();
    for (auto& area : areas_) {
        area.isReborn = std::any_of(reborn_.begin(), reborn_.end(), [&](const HarvestZone& z) { return z.Contains(area.x, area.z); });
        area.lastRegrow = now;
        int32_t planted = 0;
        for (auto& cell : area.cells) {
            cell.blocked = IsBlocked(cell.x, cell.z);
            cell.plantType = cell.blocked ? 0 : area.plantType;
            planted += cell.plantType != 0;
        }
        data_.AddTotalPlants(planted);
    }
    RefreshAiAreas();
}

// Removes what it draws, so no two harvesters hold the same colour or name; -1 when the pool is
// empty.
int32_t HarvestField::TakeRandom(std::vector<int32_t>& pool) {
    if (pool.empty()) return -1;
    const auto i = static_cast<size_t>(random_.Next(0, static_cast<int32_t>(pool.size())));
    const int32_t v = pool[i];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    return v;
}

// Names run from 1 to the number of participants. SpawnPlayer claims name 1, and participants are
// visited by ascending id, so the player needs the lowest id to find it still unclaimed.
void HarvestField::SpawnAll() {
    colourPool_ = {0, 1, 2, 3, 4, 5};
    namePool_.clear();
    for (int32_t i = 1; i <= static_cast<int32_t>(data_.Participants().size()); ++i) namePool_.push_back(i);
    // Collected first and removed after the loop, since erasing a participant inside it would
    // break the iteration.
    std::vector<int32_t> failed;
    for (auto& [id, entity] : data_.Participants()) {
        const bool ok = HarvestBattleQueries::IsPlayer(&data_, id) ? SpawnPlayer(id) != nullptr : SpawnAi(*entity, false) != nullptr;
        if (!ok) failed.push_back(id);
    }
    for (int32_t id : failed)
        if (auto entity = HarvestBattleQueries::RemoveEntity(&data_, id)) entity->Release();
}

FieldHarvester* HarvestField::SpawnPlayer(int32_t id) {
    std::vector<size_t> free;
    for (size_t i = 0; i < spawns_.size(); ++i)
        if (!spawns_[i].taken) free.push_back(i);
    if (free.empty()) {
        engine::Log::Error("harvest: no free spawn point for harvester " + std::to_string(id));
        return nullptr;
    }
    auto& point = spawns_[free[static_cast<size_t>(random_.Next(0, static_cast<int32_t>(free.size())))]];
    point.taken = true;
    FieldHarvester& v = NewView(id);
    v.id = id;
    v.isPlayer = true;
    v.x = point.x;
    v.z = point.z;
    v.fx = point.fx;
    v.fz = point.fz;
    v.segments.reserve(static_cast<size_t>(HarvestConstants::kReservedTrailers));
    v.touching.reserve(static_cast<size_t>(HarvestConstants::kReservedTrailers));
    v.trail.MakeRoom(kReservedTrailPoints);
    v.colour = TakeRandom(colourPool_);
    v.nameId = 1;
    namePool_.erase(std::remove(namePool_.begin(), namePool_.end(), 1), namePool_.end());
    if (EventBus* bus = Bus()) bus->Publish(EventHarvestViewInit{id, v.nameId});
    return &v;
}

// The first spawn draws any untaken point at random. A return ignores the taken marks: it skips
// points with a head less than 5 units away and takes the one farthest from the player. Null when
// no point is left, before a view is made.
FieldHarvester* HarvestField::SpawnAi(HarvesterEntity& entity, bool reborn) {
    const HarvestSpawnPoint* chosen = nullptr;
    if (reborn) {
        const FieldHarvester* player = View(data_.PlayerId());
        // Starts below 0 so that a distance of 0 still wins; without a player view all distances
        // are 0 and the first uncrowded point is taken.
        float best = -1;
        for (const auto& p : spawns_) {
            bool crowded = false;
            for (const auto& [id, v] : views_) crowded |= Dist2(v.x, v.z, p.x, p.z) < 25.0f;
            if (crowded) continue;
            const float d = player ? Dist2(player->x, player->z, p.x, p.z) : 0.0f;
            if (d > best) best = d, chosen = &p;
        }
    } else {
        std::vector<size_t> free;
        for (size_t i = 0; i < spawns_.size(); ++i)
            if (!spawns_[i].taken) free.push_back(i);
        if (!free.empty()) {
            auto& p = spawns_[free[static_cast<size_t>(random_.Next(0, static_cast<int32_t>(free.size())))]];
            p.taken = true;
            chosen = &p;
        }
    }
    if (!chosen) {
        engine::Log::Error("harvest: no spawn point for harvester " + std::to_string(entity.Id()));
        return nullptr;
    }
    FieldHarvester& v = NewView(entity.Id());
    v.id = entity.Id();
    v.x = chosen->x;
    v.z = chosen->z;
    v.fx = chosen->fx;
    v.fz = chosen->fz;
    // The input starts as the facing, so the AI drives straight ahead until it is steered.
    v.inputX = chosen->fx;
    v.inputZ = chosen->fz;
    v.segments.reserve(static_cast<size_t>(HarvestConstants::kReservedTrailers));
    v.touching.reserve(static_cast<size_t>(HarvestConstants::kReservedTrailers));
    v.trail.MakeRoom(kReservedTrailPoints);
    v.colour = TakeRandom(colourPool_);
    v.nameId = TakeRandom(namePool_);
    v.interval = HarvestConstants::kAiProfiles[static_cast<size_t>(entity.ProfileIndex()) % 5].obstacleInterval;
    if (EventBus* bus = Bus()) bus->Publish(EventHarvestViewInit{v.id, v.nameId});
    return &v;
}

// Reuses a forgotten map node when there is one, so a returning AI needs no new node. A view
// already present under the id is reset in place. The reference stays good while other views come
// and go.
FieldHarvester& HarvestField::NewView(int32_t id) {
    auto it = views_.find(id);
    if (it == views_.end() && !forgotten_.empty()) {
        auto node = std::move(forgotten_.back());
        forgotten_.pop_back();
        // A node's key may be changed while it is outside the map, which is why ForgetView
        // extracts views instead of erasing them.
        node.key() = id;
        it = views_.insert(std::move(node)).position;
    } else if (it == views_.end()) {
        it = views_.try_emplace(id).first;
    }
    it->second.Reset();
    return it->second;
}

// From here on View(id) gives null, which is how the loops of Step and Contacts notice a death.
// Pointers to the view taken earlier must not be used any more.
void HarvestField::ForgetView(int32_t id) {
    auto it = views_.find(id);
    if (it == views_.end()) return;
    if (forgotten_.empty()) forgotten_.reserve(static_cast<size_t>(HarvestConstants::kAiCount) + 1);
    forgotten_.push_back(views_.extract(it));
}

void HarvestField::ClearViews() {
    views_.clear();
    colourPool_.clear();
    namePool_.clear();
}

FieldHarvester* HarvestField::View(int32_t id) {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : &it->second;
}

// Scatters one pile per trailer, up to 1.5 units off on each axis, and gives colour and name back
// for the next spawn. The view itself stays until ForgetView.
void HarvestField::ViewDies(int32_t id, const std::vector<PlantBundle>& bundles) {
    FieldHarvester* v = View(id);
    if (!v) return;
    for (size_t i = 0; i < bundles.size() && i < v->segments.size(); ++i) {
        const float a = RandomRange(-3, 3) * 0.5f, b = RandomRange(-3, 3) * 0.5f;
        packs_.push_back({v->segments[i].first + a, v->segments[i].second + b, bundles[i], true, ++lastPackId_, id,
                          static_cast<int32_t>(i)});
    }
    if (v->colour >= 0) colourPool_.push_back(v->colour);
    if (v->nameId > 0) namePool_.push_back(v->nameId);
    // A dead harvester left in these lists would keep its teleport pair occupied, as Zones and
    // Toggle pass over a point with a non-empty list.
    for (auto& t : teleports_) t.recordHarvestList.erase(std::remove(t.recordHarvestList.begin(), t.recordHarvestList.end(), id), t.recordHarvestList.end());
    if (EventBus* bus = Bus()) bus->Publish(EventHarvestViewDie{id});
}

// Segment indexes match bundle indexes, but a cut earlier in the same step may have added bundles
// that have no trailer yet. With 6 segments, fromIndex 4 and 3 piles, two fall at segments 4 and 5
// and the third makes no pack.
void HarvestField::DropPiles(int32_t id, size_t fromIndex, const std::vector<PlantBundle>& piles) {
    FieldHarvester* v = View(id);
    if (!v) return;
    // Only the piles that still have a trailer to fall from.
    for (size_t i = 0; i < piles.size() && fromIndex + i < v->segments.size(); ++i)
        packs_.push_back({v->segments[fromIndex + i].first, v->segments[fromIndex + i].second, piles[i], true, ++lastPackId_, id,
                          static_cast<int32_t>(fromIndex + i)});
    // Shortened at once, so later contacts of this step don't meet trailers that are already cut
    // off.
    if (v->segments.size() > fromIndex) v->segments.resize(fromIndex);
}

void HarvestField::FreePropPoints(size_t max, std::vector<size_t>& free) {
    free.clear();
    free.reserve(propPoints_.size());
    for (size_t i = 0; i < propPoints_.size(); ++i)
        if (!propPoints_[i].haveProp) free.push_back(i);
    // Shuffles from the back before cutting the list to max, so the points kept are a random
    // choice and not the first free ones.
    for (size_t i = free.size(); i > 1; --i) std::swap(free[i - 1], free[static_cast<size_t>(random_.Next(0, static_cast<int32_t>(i)))]);
    if (free.size() > max) free.resize(max);
}

int32_t HarvestField::PropsOnField() const {
    return static_cast<int32_t>(std::count_if(propPoints_.begin(), propPoints_.end(), [](const auto& p) { return p.haveProp; }));
}

bool HarvestField::GearOn(const HarvesterEntity& entity) const {
    auto* buffs = entity.GetComponent<HarvestBuffComponent>();
    return buffs && buffs->Find(static_cast<int32_t>(HarvestBuffType::Gear));
}

// Each level widens the reel by 30 percent of the last: level 1 gives kReelWidth + 0.3, level 3
// gives 1.69 * kReelWidth + 0.3.
float HarvestField::BladeWidth(const HarvesterEntity& entity) const {
    return kReelWidth * std::pow(1.3f, static_cast<float>(entity.Attributes().level - 1)) + 0.3f;
}

// The right vector is the forward one turned in the plane: facing (0, 1) gives right (1, 0), as in
// Frame's defaults. The facing must have length 1 for widths and lengths to hold.
HarvestBattleQueries::Frame HarvestField::BladeFrame(const FieldHarvester& v, float ahead) const {
    return {v.x + v.fx * ahead, v.z + v.fz * ahead, v.fx, v.fz, v.fz, -v.fx};
}

// Input steers but does not set the pace: with none the harvester keeps its heading and still
// drives at its MoveSpeed.
void HarvestField::Move(FieldHarvester& v, HarvesterEntity& e, float dt) {
    if (v.inTransfer) return;
    const float inputLen = std::sqrt(v.inputX * v.inputX + v.inputZ * v.inputZ);
    if (inputLen > 1e-5f) {
        // Turn towards the input at most kTurnRate degrees a second.
        const float want = std::atan2(v.inputZ / inputLen, v.inputX / inputLen);
        const float have = std::atan2(v.fz, v.fx);
        // Brings the difference into half a turn either way, so the turn takes the short side:
        // from -170 to 170 degrees is 340 by subtraction but -20 here.
        float delta = std::remainder(want - have, 2.0f * 3.14159265f);
        const float limit = kTurnRate * 3.14159265f / 180.0f * dt;
        delta = std::clamp(delta, -limit, limit);
        v.fx = std::cos(have + delta);
        v.fz = std::sin(have + delta);
    }
    auto* attributes = e.GetComponent<AttributeComponent>();
    const float speed = attributes ? static_cast<float>(attributes->Get(HarvestAttribute::MoveSpeed)) : 0.0f;
    float nx = v.x + v.fx * speed * dt, nz = v.z + v.fz * speed * dt;
    // The field's walls: a harvester slides along them, an AI turns back.
    if (nx < minX || nx > maxX) {
        nx = std::clamp(nx, minX, maxX);
        // The input is reversed on the axis of the wall alone: an AI heading (0.8, 0.6) into maxX
        // gets inputX -0.8 and keeps its inputZ.
        if (!v.isPlayer) v.inputX = -v.fx;
    }
    if (nz < minZ || nz > maxZ) {
        nz = std::clamp(nz, minZ, maxZ);
        if (!v.isPlayer) v.inputZ = -v.fz;
    }
    v.x = nx;
    v.z = nz;
}

// Trailers follow the path the head really took. The trail holds head positions, newest first, and
// trailer i sits kSegmentSpacing * (i + 1) back along it. With spacing 1 and points 0.4 apart, the
// first trailer falls halfway between the third and fourth points, at 0.8 and 1.2.
void HarvestField::PlaceSegments(FieldHarvester& v, size_t count) {
    // A head standing still adds nothing to the trail (its points would pile up while it stands).
    if (v.trail.empty() || Dist2(v.trail.front().first, v.trail.front().second, v.x, v.z) > 1e-10f) v.trail.push_front({v.x, v.z});
    v.segments.resize(count);
    float walked = 0;
    size_t next = 0;
    auto prev = v.trail.front();
    size_t used = 1;
    for (size_t i = 1; i < v.trail.size() && next < count; ++i) {
        const auto p = v.trail[i];
        const float step = std::sqrt(Dist2(prev.first, prev.second, p.first, p.second));
        // A loop, because one long step between two points can hold several trailers.
        while (next < count && walked + step >= kSegmentSpacing * static_cast<float>(next + 1)) {
            const float t = step > 0 ? (kSegmentSpacing * static_cast<float>(next + 1) - walked) / step : 0;
            v.segments[next++] = {prev.first + (p.first - prev.first) * t, prev.second + (p.second - prev.second) * t};
        }
        walked += step;
        prev = p;
        used = i + 1;
    }
    // Segments without enough trail wait at its end (a fresh harvester's trailers stack up).
    for (; next < count; ++next) v.segments[next] = v.trail.back();
    // Points behind the last trailer are dropped but for one, with at least 8 kept, so the trail's
    // length follows the train's and does not grow with driving time.
    const size_t keep = std::max<size_t>(used + 1, 8);
    while (v.trail.size() > keep && v.trail.size() > 2) v.trail.DropOldest();
}

// Takes head and trailers from the driver; when it has no place for the id, the view stays as it
// was.
void HarvestField::TakeDrivenPlace(FieldHarvester& v, size_t count) {
    float x = v.x, z = v.z, fx = v.fx, fz = v.fz;
    if (!driver_->Place(v.id, x, z, fx, fz)) return;
    // The field's walls: a harvester stands at them, an AI turns back.
    const float cx = std::clamp(x, minX, maxX), cz = std::clamp(z, minZ, maxZ);
    v.x = cx;
    v.z = cz;
    const float length = std::sqrt(fx * fx + fz * fz);
    // A facing too short to normalise is ignored and the old one kept.
    if (length > 1e-5f) v.fx = fx / length, v.fz = fz / length;
    if (cx != x || cz != z) {
        // The corrected place goes back to the driver, or its own position would stay beyond the
        // wall.
        driver_->MoveTo(v.id, cx, cz);
        if (!v.isPlayer) SetInput(v.id, cx != x ? -v.fx : v.fx, cz != z ? -v.fz : v.fz);
    }
    driver_->Trailers(v.id, v.segments);
    if (v.segments.size() > count) v.segments.resize(count);
}

// Acts on entering and leaving, not on being inside: inWater and inTeleport hold the state of the
// last call, so the slowdown is applied once per visit and a harvester standing on a teleport
// isn't sent again.
void HarvestField::Zones(FieldHarvester& v, bool battle) {
    const bool inWater = std::any_of(water_.begin(), water_.end(), [&](const HarvestZone& z) { return z.Contains(v.x, v.z); });
    if (inWater != v.inWater) {
        v.inWater = inWater;
        if (inWater && battle)
            HarvestBattleRules::ApplyBuff(v.id, HarvestBuffType::SpeedDown30Percent, &water_);
        else if (!inWater)
            HarvestBattleRules::RemoveBuff(v.id, HarvestBuffType::SpeedDown30Percent);
    }
    int32_t inside = -1;
    for (size_t i = 0; i < teleports_.size(); ++i)
        if (teleports_[i].zone.Contains(v.x, v.z)) inside = static_cast<int32_t>(i);
    const bool entered = inside >= 0 && inside != v.inTeleport;
    v.inTeleport = inside;
    if (!entered || !battle || v.inTransfer) return;
    auto& point = teleports_[static_cast<size_t>(inside)];
    auto& opposite = teleports_[static_cast<size_t>(point.opposite)];
    if (!point.open || !point.recordHarvestList.empty()) return;
    // Marks both ends as in use, so nobody can enter from either side until the delayed call in
    // Arrive clears the marks.
    point.recordHarvestList.push_back(v.id);
    opposite.recordHarvestList.push_back(v.id);
    HarvestBattleRules::ApplyBuff(v.id, HarvestBuffType::UnCheckable, &point);
    HarvestBattleQueries::StopMovement(&data_, v.id);
    v.inTransfer = true;
    v.transferPoint = inside;
    // A harvester without trailers arrives in this same step. With a driver, its callback is
    // expected to end the transfer, and the time set here is the limit after which Step brings the
    // harvester out anyway.
    v.transferLeft = v.segments.empty() ? 0.0f : driver_ ? kDrivenTransferLimit : kTransferSeconds;
    v.scale = 0;
    if (driver_ && v.transferLeft > 0) {
        // The view swallows its train; its last trailer in brings the harvester out.
        const HarvestField* self = this;
        driver_->StartTransfer(v.id, point.zone.frame.x, point.zone.frame.z, [self, id = v.id] {
            // The callback can come after the battle has changed, so it carries the id and goes on
            // only while the current battle still owns this field.
            if (IHarvestBattle* battle = IHarvestBattle::Current(); battle && &battle->Field() == self) battle->Field().Arrive(id);
        });
    }
    if (v.transferLeft <= 0) Arrive(v.id);
}

// Can be reached both from the driver's callback and from the time limit in Step; the first call
// sets transferPoint to -1, which makes a second one return.
void HarvestField::Arrive(int32_t id) {
    FieldHarvester* v = View(id);
    if (!v || v->transferPoint < 0) return;
    auto& point = teleports_[static_cast<size_t>(v->transferPoint)];
    if (std::find(point.recordHarvestList.begin(), point.recordHarvestList.end(), id) == point.recordHarvestList.end()) return;
    auto& opposite = teleports_[static_cast<size_t>(point.opposite)];
    v->inTransfer = false;
    // Without this the trailers would be laid along a line from the entry to the exit. They start
    // stacked at the exit and unfold as the head drives on.
    v->trail.clear();
    v->x = opposite.zone.frame.x;
    v->z = opposite.zone.frame.z;
    // Counts as already inside the exit, so Zones doesn't take the arrival for a new entry and
    // send the harvester back.
    v->inTeleport = point.opposite;
    v->scale = 1.5f;
    for (auto& s : v->segments) s = {v->x, v->z};
    if (driver_) driver_->EndTransfer(id, v->x, v->z);
    const int32_t from = v->transferPoint;
    v->transferPoint = -1;
    if (auto* e = HarvestBattleQueries::GetEntity(&data_, id))
        if (auto* attributes = e->GetComponent<AttributeComponent>()) attributes->Add(HarvestAttribute::BaseMoveSpeed, FixedPoint64(5));
    // The pair stays closed to others and the harvester keeps UnCheckable until this delay has
    // passed. The entry index is captured because the view's transferPoint is already cleared.
    if (Delay)
        Delay(kUncheckableAfterArrival, [this, id, from] {
            for (int32_t i : {from, teleports_[static_cast<size_t>(from)].opposite}) {
                auto& list = teleports_[static_cast<size_t>(i)].recordHarvestList;
                list.erase(std::remove(list.begin(), list.end(), id), list.end());
            }
            HarvestBattleRules::RemoveBuff(id, HarvestBuffType::UnCheckable);
        });
}

void HarvestField::Cut(FieldHarvester& v, HarvesterEntity& e) {
    if (v.inTransfer) return;
    const bool gear = GearOn(e);
    const auto frame = BladeFrame(v, 1.0f);
    const float width = gear ? kGearWidth : BladeWidth(e);
    const float length = gear ? kGearLength : kReelLength;
    // Coarse test that skips far areas before their cells are looked at. Half of width plus length
    // covers the blade's extent along either axis at any angle, and 4.3 is more than the 2.25 a
    // cell can lie from the centre.
    const float reach = (width + length) * 0.5f + 4.3f;
    for (auto& area : areas_) {
        if (std::fabs(area.x - frame.x) > reach || std::fabs(area.z - frame.z) > reach) continue;
        for (auto& cell : area.cells) {
            if (cell.plantType == 0 || cell.grownAt >= 0) continue;
            if (!HarvestBattleQueries::InRectangle(cell.x, cell.z, frame, width, length)) continue;
            const int32_t type = cell.plantType;
            cell.plantType = 0;
            // Marked for Regrow in reborn areas; elsewhere a cut cell stays empty.
            cell.waiting = area.isReborn;
            HarvestBattleRules::AddPlants(v.id, type, 1);
        }
    }
    for (auto& pack : packs_) {
        if (!pack.pickable || !HarvestBattleQueries::InRectangle(pack.x, pack.z, frame, width, length)) continue;
        // Taken piles are flagged and erased together after the loop, which leaves the iteration
        // intact.
        pack.pickable = false;
        HarvestBattleRules::AddPlants(v.id, pack.model.type, pack.model.count);
    }
    packs_.erase(std::remove_if(packs_.begin(), packs_.end(), [](const auto& p) { return !p.pickable; }), packs_.end());
    if (driver_) return;  // driven, the props' own triggers hand them out
    for (auto& point : propPoints_) {
        if (!point.colliderOn || !HarvestBattleQueries::InRectangle(point.x, point.z, frame, width, length)) continue;
        point.colliderOn = false;  // a second blade in the same step finds it taken
        point.haveProp = false;
        const PropModel* model = PropPicker::Get(point.propId);
        if (!model) continue;
        // Props with a trigger type are stored for later use; the others act now as a buff and are
        // announced.
        if (model->TriggerType != 0) {
            e.AddPropCount(model->PropID, 1);
            continue;
        }
        const auto type = static_cast<HarvestBuffType>(model->BuffId);
        HarvestBattleRules::ApplyBuff(v.id, type, &point);
        if (EventBus* bus = Bus()) bus->Publish(EventHarvestAddProp{v.id, type, model->PropID});
    }
}

// Tests heads against heads, heads against other trains, then gears. ids_ is a snapshot because
// kills drop views during the loops, and it is refilled here, so Step calls this after its own
// loops over ids_ are done.
void HarvestField::Contacts() {
    ids_.clear();
    for (const auto& [id, v] : views_) ids_.push_back(id);
    const float heads = (2 * kHeadRadius) * (2 * kHeadRadius);
    const float body = (kHeadRadius + kBodyRadius) * (kHeadRadius + kBodyRadius);
    for (size_t i = 0; i < ids_.size(); ++i) {
        for (size_t j = i + 1; j < ids_.size(); ++j) {
            FieldHarvester* a = View(ids_[i]);
            FieldHarvester* b = View(ids_[j]);
            if (!a || !b || a->inTransfer || b->inTransfer) continue;
            if (Dist2(a->x, a->z, b->x, b->z) < heads) {
                // The first meeting may kill either one and drop its view: the second goes by id.
                HarvestBattleRules::HeadOn(ids_[i], ids_[j]);
                HarvestBattleRules::HeadOn(ids_[j], ids_[i]);
            }
        }
    }
    for (int32_t id : ids_) {
        FieldHarvester* v = View(id);
        if (!v || v->inTransfer) continue;
        for (int32_t other : ids_) {
            if (other == id) continue;
            FieldHarvester* o = View(other);
            if (!o) continue;
            for (size_t s = 0; s < o->segments.size(); ++s)
                if (Dist2(v->x, v->z, o->segments[s].first, o->segments[s].second) < body) {
                    HarvestBattleRules::HeadHitsBody(id, other, static_cast<int32_t>(s));
                    // One touched trailer is enough per opponent; the next is tried only if this
                    // head survived.
                    break;
                }
            if (!View(id)) break;
        }
    }
    for (int32_t id : ids_) {
        FieldHarvester* v = View(id);
        auto* e = HarvestBattleQueries::GetEntity(&data_, id);
        if (!v || !e || v->inTransfer) continue;
        if (!GearOn(*e)) {
            // Forgets the contacts when the gear runs out, so a new gear cuts trailers it starts
            // on.
            v->touching.clear();
            continue;
        }
        const auto frame = BladeFrame(*v, 1.0f);
        for (int32_t other : ids_) {
            FieldHarvester* o = View(other);
            if (!o || !View(id)) continue;
            if (other != id && HarvestBattleQueries::InRectangle(o->x, o->z, frame, kGearWidth, kGearLength)) {
                HarvestBattleRules::GearHitsHead(id, other);
                continue;
            }
            for (size_t s = 0; o && s < o->segments.size(); ++s) {
                // Names one trailer of one harvester: id 3, trailer 12 gives 3012. Keys stay
                // distinct while trains are shorter than 1000. A key stays in touching while the
                // trailer is inside the blade, so a contact is reported on entry and not again
                // each step.
                const int32_t key = other * 1000 + static_cast<int32_t>(s);
                const bool inside = HarvestBattleQueries::InRectangle(o->segments[s].first, o->segments[s].second, frame, kGearWidth, kGearLength);
                auto& touching = v->touching;
                const auto at = std::find(touching.begin(), touching.end(), key);
                if (!inside) {
                    if (at != touching.end()) touching.erase(at);
                    continue;
                }
                if (at != touching.end()) continue;
                touching.push_back(key);
                char line[64];
                const int n = std::snprintf(line, sizeof line, "%d trigger %d %zu", id, other, s);
                // snprintf returns the length it wanted, which can exceed the buffer, so it is
                // capped at what was written.
                engine::Log::Info(std::string_view(line, n > 0 ? std::min(static_cast<size_t>(n), sizeof line - 1) : 0));
                HarvestBattleRules::GearHitsBody(id, other, static_cast<int32_t>(s));
                // The hit may have killed the cutter, when its gear met its own train, or
                // shortened the other's segments; the loop condition reads the new size.
                v = View(id);
                o = View(other);
                if (!v) break;
            }
            if (!v) break;
        }
    }
}

// Each reborn area runs a cycle of about 10 s. From 8.5 s the tip shows and drains, 0.5 full at
// 9.25 s, and waiting cells are replanted; at 10 s the cycle restarts.
void HarvestField::Regrow(bool battle) {
    if (!battle) return;
    const float now = data_.Elapsed();
    for (auto& area : areas_) {
        for (auto& cell : area.cells)
            if (cell.grownAt >= 0 && now >= cell.grownAt) cell.grownAt = -1;
        if (!area.isReborn) continue;
        const float diff = now - area.lastRegrow;
        if (diff > 8.5f && diff < 10.0f) {
            if (area.tipShown) {
                area.tipFill = (10.0f - diff) / 1.5f;
            } else {
                area.tipShown = true;
                area.tipFill = 1;
            }
            for (auto& cell : area.cells)
                if (cell.waiting) {
                    cell.waiting = false;
                    cell.plantType = area.plantType;
                    // Replanted at 30 s, a cell can be cut from 32.1 s on, once the check above
                    // has set grownAt back to -1.
                    cell.grownAt = now + 0.6f + 1.5f;
                }
        } else if (diff >= 10.0f) {
            // Also when a long frame jumped over the window: the next cycle starts here.
            area.lastRegrow = now;
            area.tipShown = false;
            area.tipFill = 1;
        }
    }
}

// Draws once in each second whose number is a multiple of 10: the first frame at 20.0 clears
// latch, later frames up to 20.99 are skipped, and 21 sets it again. A 0 closes an open point, a 1
// opens a closed one a second later, and other cases change nothing. Points in use are left alone,
// and the two ends of a pair draw separately.
void HarvestField::Toggle() {
    const float e = data_.Elapsed();
    for (auto& t : teleports_) {
        if (!t.timeRandomEnable || !t.recordHarvestList.empty()) continue;
        if (e <= 1 || std::isinf(e) || static_cast<int64_t>(e) % 10 != 0) {
            t.latch = true;
            continue;
        }
        if (!t.latch) continue;
        t.latch = false;
        const int32_t draw = random_.Next(0, 2);
        if (draw == 0 && t.open) {
            t.open = false;
        } else if (draw == 1 && !t.open) {
            FieldTransPoint* self = &t;
            if (Delay) Delay(1.0f, [self] { self->open = true; });
        }
    }
}

// Rebuilds the AI's summary per area: cuttable plants plus those in piles, heads and trailers
// within 3 units on both axes, which is the area's own square. Something exactly on a shared edge
// counts for both areas.
void HarvestField::RefreshAiAreas() {
    aiAreas_.resize(areas_.size());
    for (size_t i = 0; i < areas_.size(); ++i) {
        const auto& a = areas_[i];
        aiAreas_[i] = {a.x, 1.0f, a.z, a.Planted(), 0, 0};
    }
    for (const auto& p : packs_)
        for (size_t i = 0; i < areas_.size(); ++i)
            if (std::fabs(p.x - areas_[i].x) <= 3 && std::fabs(p.z - areas_[i].z) <= 3) aiAreas_[i].plants += p.model.count;
    for (const auto& [id, v] : views_)
        for (size_t i = 0; i < areas_.size(); ++i) {
            if (std::fabs(v.x - areas_[i].x) <= 3 && std::fabs(v.z - areas_[i].z) <= 3) ++aiAreas_[i].heads;
            for (const auto& s : v.segments)
                if (std::fabs(s.first - areas_[i].x) <= 3 && std::fabs(s.second - areas_[i].z) <= 3) ++aiAreas_[i].bodies;
        }
}

// Places all harvesters before any of them cuts or collides, so contacts compare positions of the
// same step and don't depend on who moved first. Outside the battle nobody is moved by Move, but
// trailers and the AI summary are still kept up.
void HarvestField::Step(float dt, bool battle) {
    if (!loaded_) return;
    ids_.clear();
    for (const auto& [id, v] : views_) ids_.push_back(id);
    for (int32_t id : ids_) {
        FieldHarvester* v = View(id);
        auto* e = HarvestBattleQueries::GetEntity(&data_, id);
        if (!v) continue;
        if (!e) continue;  // a harvester the battle no longer knows stands still
        if (v->inTransfer) {
            // In transfer a harvester just waits out its time, without moving or touching zones.
            v->transferLeft -= dt;
            if (v->transferLeft <= 0) Arrive(id);
            continue;
        }
        if (driver_) {
            TakeDrivenPlace(*v, e->Bundles().size());
        } else {
            if (battle) Move(*v, *e, dt);
            PlaceSegments(*v, e->Bundles().size());
        }
        Zones(*v, battle);
    }
    if (battle) {
        for (int32_t id : ids_) {
            FieldHarvester* v = View(id);
            auto* e = HarvestBattleQueries::GetEntity(&data_, id);
            if (v && e) Cut(*v, *e);
        }
        if (!driver_) Contacts();  // driven, the views' triggers report them
    }
    RefreshAiAreas();
}

void HarvestField::FrameUpdate(bool battle) {
    if (!loaded_) return;
    if (battle) Toggle();
    Regrow(battle);
}

// Leaves x, y and z untouched when there is no view; the height is a constant 1.
bool HarvestField::ViewPosition(int32_t id, float& x, float& y, float& z) const {
    auto it = views_.find(id);
    if (it == views_.end()) return false;
    x = it->second.x;
    y = 1;
    z = it->second.z;
    return true;
}

const IHarvestAiWorld::Weights* HarvestField::Config(int32_t id) const {
    auto it = views_.find(id);
    return it == views_.end() ? nullptr : &it->second.config;
}

// The driver's answer comes first, then the input stored in the view, then 0 when neither knows
// the id.
void HarvestField::GetInput(int32_t id, float& x, float& z) const {
    if (driver_ && driver_->GetInput(id, x, z)) return;
    auto it = views_.find(id);
    x = it == views_.end() ? 0 : it->second.inputX;
    z = it == views_.end() ? 0 : it->second.inputZ;
}

// Stored in the view as well as passed on, so GetInput has a value to fall back on when the driver
// gives none.
void HarvestField::SetInput(int32_t id, float x, float z) {
    if (auto* v = View(id)) v->inputX = x, v->inputZ = z;
    if (driver_) driver_->SetInput(id, x, z);
}

// A draw of 0.75 between -3 and 3 gives 1.5.
float HarvestField::RandomRange(float min, float max) { return min + static_cast<float>(random_.NextDouble()) * (max - min); }
