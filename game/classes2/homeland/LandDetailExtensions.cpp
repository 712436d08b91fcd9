/*
 * Answers questions about the current land and converts between world positions, grid cells and
 * grid keys. The lookups fetch the land from HomelandContext on each call and report failure when
 * there is none, so they may be called before a land is entered. The grid functions need no land
 * and chain from position to cell to key; TileAtGridKey then joins such a key to a tile id.
 */
#include "game/classes2/homeland/LandDetailExtensions.h"

#include <charconv>
#include <cmath>

#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"

using namespace homeland_model;

// Within the class this name hides the type, so LandDetail() in the lookups is this call and not
// the construction of an empty land. The returned pointer keeps the land alive for the length of a
// lookup.
std::shared_ptr<LandDetail> LandDetailExtensions::LandDetail() { return HomelandContext::LandDetail; }

bool LandDetailExtensions::TryGetTile(int32_t id, std::shared_ptr<TileData>& tile) {
    auto detail = LandDetail();
    if (!detail || !detail->Data) return false;
    const auto* found = detail->Data->tileMap.Find(id);
    if (!found || !*found) return false;
    // The output is written only on success; after a failure the caller's pointer still holds what
    // it held before.
    tile = *found;
    return true;
}

bool LandDetailExtensions::IsTileUnlocked(int32_t id) {
    std::shared_ptr<TileData> tile;
    return TryGetTile(id, tile) && IsUnlocked(*tile);
}

bool LandDetailExtensions::TryGetTileProfile(int32_t id, std::shared_ptr<TileInfoProfile>& profile) {
    auto detail = LandDetail();
    if (!detail) return false;
    const auto* found = detail->TileProfiles.Find(id);
    if (!found || !*found) return false;
    profile = *found;
    return true;
}

bool LandDetailExtensions::TryGetRegionId(int32_t tileId, int32_t& regionId) {
    std::shared_ptr<TileInfoProfile> profile;
    // A profile without its basic part counts as missing. Unlike the pointer lookups, this one
    // resets its output on failure.
    if (!TryGetTileProfile(tileId, profile) || !profile->basic) {
        regionId = 0;
        return false;
    }
    regionId = profile->basic->regionId;
    return true;
}

bool LandDetailExtensions::TryGetRegion(int32_t regionId, std::shared_ptr<RegionData>& region) {
    auto detail = LandDetail();
    if (!detail || !detail->Data) return false;
    const auto* found = detail->Data->regionMap.Find(regionId);
    if (!found || !*found) return false;
    region = *found;
    return true;
}

int32_t LandDetailExtensions::GridCoordinate(float value) {
    const double d = value;  // the grid origin is the world origin
    const double q = d / CellSize;
    // Truncation goes towards zero and the next line of logic steps away from it, so 7 gives 1.17,
    // then 1, then cell 2, and -7 gives cell -2. An exact 6 stays in cell 1, and only 0 itself
    // yields cell 0.
    const double whole = std::trunc(q);
    auto cell = static_cast<int32_t>(whole);
    if (whole != q) cell += d > 0 ? 1 : -1;  // not a whole multiple of the cell size
    return cell;
}

GridCellXZ LandDetailExtensions::GridCell(const engine::Vector3& position) {
    return {GridCoordinate(position.x), GridCoordinate(position.z)};
}

std::string LandDetailExtensions::GridKeyOf(GridCellXZ cell) {
    // The longest int32_t takes 11 characters with its sign, so two numbers and the three
    // characters between them need at most 25. No terminator is written; the string is built from
    // the end pointer.
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + 11, cell.x).ptr;
    *end++ = '_';
    *end++ = '0';
    *end++ = '_';
    end = std::to_chars(end, end + 11, cell.z).ptr;
    return std::string(buffer, end);
}

std::string LandDetailExtensions::GridKey(const engine::Vector3& position) { return GridKeyOf(GridCell(position)); }

namespace {
int32_t Step(int32_t c, int32_t by) {
    if (by == 0) return c;
    int32_t n = c + by;
    // From cell -1 a step of +1 lands on 0 and moves on to 1, since cells -1 and 1 touch at the
    // origin.
    if (n == 0 && c != 0) n += by;  // cell 0 is skipped
    return n;
}
}  // namespace

GridCellXZ LandDetailExtensions::NeighbourCell(GridCellXZ cell, GridDirection direction) {
    int32_t dx = 0, dz = 0;
    switch (direction) {
        case GridDirection::Up: dz = 1; break;
        case GridDirection::Right: dx = 1; break;
        case GridDirection::Down: dz = -1; break;
        case GridDirection::Left: dx = -1; break;
        case GridDirection::UpRight: dx = 1; dz = 1; break;
        case GridDirection::DownRight: dx = 1; dz = -1; break;
        case GridDirection::DownLeft: dx = -1; dz = -1; break;
        case GridDirection::UpLeft: dx = -1; dz = 1; break;
        default: break;
    }
    return {Step(cell.x, dx), Step(cell.z, dz)};
}

std::string LandDetailExtensions::NeighbourGridKey(const engine::Vector3& position, int32_t direction) {
    // A number outside 0 to 8 is treated as Center, which returns the key of the position's own
    // cell.
    const auto d = direction >= 0 && direction <= 8 ? static_cast<GridDirection>(direction) : GridDirection::Center;
    return GridKeyOf(NeighbourCell(GridCell(position), d));
}

GridCellXZ LandDetailExtensions::ParseGridKey(std::string_view key) {
    std::string_view parts[3];
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t at = key.find('_', start);
        const std::string_view part = key.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // Parts after the third are counted but dropped, and the middle one is never read, so
        // "3_0_-2" gives x 3 and z -2.
        if (n < 3) parts[n] = part;
        ++n;
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (key.empty() || n < 3) return {};
    auto parse = [](std::string_view s) {
        int32_t v = 0;
        // std::from_chars does not accept a leading plus sign, so it is removed first.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole part must be consumed: "12a" gives 0 and not 12, as does a number too large
        // for int32_t.
        return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? v : 0;
    };
    return {parse(parts[0]), parse(parts[2])};
}

engine::Vector3 LandDetailExtensions::ScaledWorldPos(const std::vector<float>& values, float scale) {
    if (values.size() < 3) return engine::Vector3{0, 0, 0};
    return engine::Vector3{values[0] * scale, values[1] * scale, values[2] * scale};
}

int32_t LandDetailExtensions::TileAtGridKey(const std::string& key) {
    auto detail = LandDetail();
    if (!detail) return 0;
    const int32_t* id = detail->TileByGridKey.Find(key);
    return id ? *id : 0;
}
