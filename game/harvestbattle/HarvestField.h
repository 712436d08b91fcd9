#pragma once
// The harvest map on the battle's own ground plane: the grid of plant areas and their cells, the
// zones (water, reborn, teleport pairs), prop points, plant packs, and the harvester views that
// drive over them (heads, trailers, blades), with the contacts that go to the battle's rules.
// Loaded from "CsvDataModel/HarvestMap_{n}" (the areas) and "HarvestMap/HarvestMap_{n}" (the
// layout); stepped once per physics step by the battle.
#include <cstdint>
#include <algorithm>
#include <utility>
#include <functional>
#include <string>
#include <vector>

#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/HarvestBattleRules.h"
#include "game/harvestbattle/HarvesterEntity.h"

namespace engine {
class IRandomSource;
}

struct HarvestZone {
    HarvestBattleQueries::Frame frame;
    float width = 6, length = 12.5f;
    bool Contains(float x, float z) const { return HarvestBattleQueries::InRectangle(x, z, frame, width, length); }
};

struct HarvestCell {
    float x = 0, z = 0;
    int32_t plantType = 0;  // 0: bare
    bool blocked = false;   // in water or a teleport zone: never planted
    bool waiting = false;   // cut in a reborn area, waiting for the next regrow window
    float grownAt = -1;     // regrowing: planted again at this battle second
};

struct HarvestArea {
    int32_t id = 0;
    float x = 0, z = 0;
    int32_t plantType = 0;
    bool active = true;
    bool isReborn = false;
    float lastRegrow = 0;
    bool tipShown = false;
    float tipFill = 1;
    std::vector<HarvestCell> cells;
    int32_t Planted() const;
};

struct HarvestPlantPack {
    float x = 0, z = 0;
    PlantBundle model;
    bool pickable = true;
    int32_t id = 0;       // unique in the field, from 1
    int32_t owner = 0;    // the harvester it fell from
    int32_t segment = 0;  // the trailer index it fell from
};

struct FieldPropPoint {
    float x = 0, z = 0;
    bool haveProp = false;
    bool colliderOn = false;
    int32_t propId = 0;
};

struct FieldTransPoint {
    HarvestZone zone;
    int32_t opposite = -1;
    bool open = true;
    bool latch = true;
    bool timeRandomEnable = true;
    std::vector<int32_t> recordHarvestList;
};

struct HarvestSpawnPoint {
    float x = 0, z = 0, fx = 0, fz = 1;
    bool taken = false;
};

// A harvester's trail, newest first: pushed at the front, trimmed at the back. A ring over one
// buffer that only grows, so a steady trail moves nothing and allocates nothing.
class HarvestTrail {
public:
    using Point = std::pair<float, float>;
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Point& operator[](size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    const Point& front() const { return (*this)[0]; }
    const Point& back() const { return (*this)[size_ - 1]; }
    void push_front(const Point& p) {
        if (size_ == ring_.size()) Grow();
        head_ = (head_ + ring_.size() - 1) % ring_.size();
        ring_[head_] = p;
        ++size_;
    }
    void DropOldest() { --size_; }
    void clear() { head_ = size_ = 0; }

private:
    void Grow() {
        std::vector<Point> bigger(std::max<size_t>(16, ring_.size() * 2));
        for (size_t i = 0; i < size_; ++i) bigger[i] = (*this)[i];
        ring_.swap(bigger);
        head_ = 0;
    }
    std::vector<Point> ring_;
    size_t head_ = 0, size_ = 0;

public:
    // Room for `points` without growing (an empty trail only).
    void MakeRoom(size_t points) {
        if (size_ == 0 && ring_.size() < points) ring_.assign(points, Point{});
    }
};

struct FieldHarvester {
    int32_t id = 0;
    int32_t colour = 0;
    int32_t nameId = 0;
    bool isPlayer = false;
    float x = 0, z = 0;
    float fx = 0, fz = 1;          // heading
    float inputX = 0, inputZ = 0;  // joystick or AI direction
    float interval = 0;            // AI obstacle-check interval
    HarvestTrail trail;  // head positions, newest first
    std::vector<std::pair<float, float>> segments;
    std::vector<int32_t> touching;  // segment keys (owner * 1000 + index) inside this gear
    bool inWater = false;
    int32_t inTeleport = -1;
    bool inTransfer = false;
    float transferLeft = 0;
    int32_t transferPoint = -1;
    float scale = 1;
    IHarvestAiWorld::Weights config{-0.5f, 0.1f, -3.0f, -1.0f};

    // As a new one, keeping the room of its lists.
    void Reset() {
        auto keptSegments = std::move(segments);
        auto keptTouching = std::move(touching);
        auto keptTrail = std::move(trail);
        *this = FieldHarvester{};
        segments = std::move(keptSegments);
        segments.clear();
        touching = std::move(keptTouching);
        touching.clear();
        trail = std::move(keptTrail);
        trail.clear();
    }
};

// The scene's harvesters driving the field: where each stands and heads and where its trailers
// are (their controllers move them), their steering input, and their transfers (the view swallows
// its train and calls the field's Arrive when its last trailer is in). The contacts of heads,
// trailers and gears reach the rules from the views' triggers. Nothing by default: no harvester
// has a view, so each stands where the field has it and a transfer ends at the field's limit.
// The scene's view manager implements it.
class IHarvestFieldDriver {
public:
    // False when the harvester has no view (it stands where the field has it).
    virtual bool Place(int32_t /*id*/, float& /*x*/, float& /*z*/, float& /*fx*/, float& /*fz*/) { return false; }
    // The trailers' places, nearest the head first.
    virtual void Trailers(int32_t /*id*/, std::vector<std::pair<float, float>>& /*out*/) {}
    // The field's walls hold a harvester: it stands at (x, z).
    virtual void MoveTo(int32_t /*id*/, float /*x*/, float /*z*/) {}
    virtual bool GetInput(int32_t /*id*/, float& /*x*/, float& /*z*/) const { return false; }
    virtual void SetInput(int32_t /*id*/, float /*x*/, float /*z*/) {}
    virtual void StartTransfer(int32_t /*id*/, float /*entryX*/, float /*entryZ*/, std::function<void()> /*onDone*/) {}
    // Out at (x, z), the opposite point of the pair.
    virtual void EndTransfer(int32_t /*id*/, float /*x*/, float /*z*/) {}

protected:
    ~IHarvestFieldDriver() = default;
};

class HarvestField : public IHarvestAiWorld, public IHarvestRulesField {
public:
    static constexpr float kSegmentSpacing = 1.5f;
    // Trail points made room for at a spawn: they cover the reserved trailers even at a crawl.
    static constexpr size_t kReservedTrailPoints = 4096;
    static constexpr float kHeadRadius = 0.6f;
    static constexpr float kBodyRadius = 0.5f;
    static constexpr float kReelWidth = 2.0f, kReelLength = 2.0f, kGearWidth = 2.5f, kGearLength = 2.0f;
    static constexpr float kTransferSeconds = 0.5f;
    static constexpr float kTurnRate = 240.0f;
    static constexpr float kUncheckableAfterArrival = 3.0f;
    // A driven transfer whose view never reports its last trailer in ends after this long.
    static constexpr float kDrivenTransferLimit = 3.0f;

    // The grid position of an area id (nine areas a row, 6 units apart).
    static void AreaPosition(int32_t id, float& x, float& z);

    HarvestField(HarvestBattleData& data, engine::IRandomSource& random);
    // Reads both tables of the map; false (logged) when either is missing or holds no area.
    bool Load(int32_t mapId);
    // From texts already read (tests).
    bool LoadFrom(const std::string& areaTable, const std::string& layout, int32_t mapId);
    void Unload();
    bool Loaded() const { return loaded_; }
    int32_t MapId() const { return mapId_; }

    // Plant cells ready: adds the planted cells to the battle's total.
    void InitAreas();

    // Roster.
    void SpawnAll();
    FieldHarvester* SpawnPlayer(int32_t id);
    FieldHarvester* SpawnAi(HarvesterEntity& entity, bool reborn);
    // The kept view of a forgotten harvester reset as new, else a new one.
    FieldHarvester& NewView(int32_t id);
    // The view's entry is kept for the next spawn.
    void ForgetView(int32_t id);
    void ClearViews();
    FieldHarvester* View(int32_t id);
    const std::map<int32_t, FieldHarvester>& Views() const { return views_; }
    const std::vector<int32_t>& ColourPool() const { return colourPool_; }
    const std::vector<int32_t>& NamePool() const { return namePool_; }

    // One physics step of `dt` seconds: movement (in Battle only), trailers, zones, cutting,
    // pick-ups, contacts, regrowth.
    void Step(float dt, bool battle);
    // Once per frame after the battle's clock: teleport toggles and regrowth.
    void FrameUpdate(bool battle);
    // The death of a harvester's view: its bundles fall as packs, its colour and name go back.
    void ViewDies(int32_t id, const std::vector<PlantBundle>& bundles);
    // Cut bundles drop as packs where their segments stood (existing trailers only).
    void DropPiles(int32_t id, size_t fromIndex, const std::vector<PlantBundle>& piles);
    void Arrive(int32_t id);

    // Props.
    void FreePropPoints(size_t max, std::vector<size_t>& free);
    int32_t PropsOnField() const;
    std::vector<FieldPropPoint>& PropPoints() { return propPoints_; }

    std::vector<HarvestArea>& AreasList() { return areas_; }
    std::vector<HarvestZone>& Water() { return water_; }
    std::vector<HarvestZone>& Reborn() { return reborn_; }
    std::vector<FieldTransPoint>& Teleports() { return teleports_; }
    std::vector<HarvestSpawnPoint>& SpawnPoints() { return spawns_; }
    std::vector<HarvestPlantPack>& Packs() { return packs_; }
    bool IsBlocked(float x, float z) const;
    float BladeWidth(const HarvesterEntity& entity) const;
    bool GearOn(const HarvesterEntity& entity) const;

    // Driven, the harvesters' places, trailers, steering and transfers come from `driver` and the
    // field makes no contacts of its own; none: the field moves them itself.
    void SetDriver(IHarvestFieldDriver* driver) { driver_ = driver; }
    IHarvestFieldDriver* Driver() const { return driver_; }

    // IHarvestAiWorld.
    bool ViewPosition(int32_t id, float& x, float& y, float& z) const override;
    const std::vector<Area>& Areas() override { return aiAreas_; }
    const Weights* Config(int32_t id) const override;
    void GetInput(int32_t id, float& x, float& z) const override;
    void SetInput(int32_t id, float x, float z) override;
    double GameTime() const override { return gameTime_; }
    float RandomRange(float min, float max) override;
    void SetGameTime(double t) { gameTime_ = t; }

    // IHarvestRulesField.
    bool HasHarvesterView(int32_t id) override { return View(id) != nullptr; }
    void DropCutPiles(int32_t id, size_t fromIndex, const std::vector<PlantBundle>& piles) override { DropPiles(id, fromIndex, piles); }
    void ScatterKilledView(int32_t id, const std::vector<PlantBundle>& bundles) override { ViewDies(id, bundles); }
    void ForgetKilledView(int32_t id) override { ForgetView(id); }
    bool RespawnKilledAi(HarvesterEntity& entity) override { return SpawnAi(entity, true) != nullptr; }

    // Delayed calls of the battle (unscaled seconds); all dropped by Unload.
    std::function<void(float seconds, std::function<void()>)> Delay;
    float minX = -33, maxX = 3, minZ = -51, maxZ = 3;

private:
    void Move(FieldHarvester& v, HarvesterEntity& e, float dt);
    void PlaceSegments(FieldHarvester& v, size_t count);
    // Driven: the view's place, held inside the field's walls, and its trailers.
    void TakeDrivenPlace(FieldHarvester& v, size_t count);
    void Zones(FieldHarvester& v, bool battle);
    void Cut(FieldHarvester& v, HarvesterEntity& e);
    void Contacts();
    void Regrow(bool battle);
    void Toggle();
    void RefreshAiAreas();
    HarvestBattleQueries::Frame BladeFrame(const FieldHarvester& v, float ahead) const;
    int32_t TakeRandom(std::vector<int32_t>& pool);

    HarvestBattleData& data_;
    engine::IRandomSource& random_;
    bool loaded_ = false;
    int32_t mapId_ = 0;
    std::vector<HarvestArea> areas_;
    std::vector<HarvestZone> water_, reborn_;
    std::vector<FieldTransPoint> teleports_;
    std::vector<HarvestSpawnPoint> spawns_;
    std::vector<FieldPropPoint> propPoints_;
    std::vector<HarvestPlantPack> packs_;
    int32_t lastPackId_ = 0;
    std::map<int32_t, FieldHarvester> views_;
    std::vector<std::map<int32_t, FieldHarvester>::node_type> forgotten_;  // taken by the next spawns
    std::vector<int32_t> colourPool_, namePool_;
    std::vector<Area> aiAreas_;
    std::vector<int32_t> ids_;  // reused per step
    IHarvestFieldDriver* driver_ = nullptr;
    double gameTime_ = 0;
};
