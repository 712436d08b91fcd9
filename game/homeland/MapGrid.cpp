/*
 * Turns world positions into land cells, cells into text keys and back, and steps or turns between
 * cells. A position loses its y, is counted from TileGrid::Origin, passes through CellCoordinate
 * on each axis, and may be moved by NeighbourCell before CellKey writes it. No state is kept here,
 * so the results depend on the arguments and the grid's origin.
 */
#include "game/homeland/MapGrid.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/homeland/TileGrid.h"

int32_t MapGrid::CellCoordinate(float value) {
    if (!std::isfinite(value)) return 0;  // no cell; never an undefined conversion
    const double d = value;
    // One below the int32 maximum leaves room for the outward step below, so a huge value ends at
    // the maximum instead of overflowing.
    const double limit = static_cast<double>(std::numeric_limits<int32_t>::max() - 1);
    const double raw = d / CellSize;
    // Truncates toward zero, then steps outward, so cell 1 covers values above 0 up to and
    // including 6: 6 gives 1, 6.5 gives 1 + 1 = 2, and -0.5 gives 0 - 1 = -1.
    auto cell = static_cast<int32_t>(std::trunc(std::clamp(raw, -limit, limit)));
    // Not a whole multiple (the quotient of a float by 6 in double precision is whole exactly
    // when the float is a multiple of 6).
    if (std::trunc(raw) != raw) cell += d > 0 ? 1 : -1;
    return cell;
}

GridCellXZ MapGrid::CellOf(const engine::Vector3& position) {
    const engine::Vector3& origin = TileGrid::Origin;
    return {CellCoordinate(position.x - origin.x), CellCoordinate(position.z - origin.z)};
}

int32_t MapGrid::StepCoord(int32_t c, int32_t step) {
    if (step < 0) return c == 1 ? -1 : c - 1;
    if (step > 0) return c == -1 ? 1 : c + 1;
    return c;
}

GridCellXZ MapGrid::NeighbourCell(GridCellXZ cell, GridDirection direction) {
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
    return {StepCoord(cell.x, dx), StepCoord(cell.z, dz)};
}

GridCellXZ MapGrid::NeighbourCell(const engine::Vector3& position, int32_t direction) {
    const auto d = direction >= 0 && direction <= 8 ? static_cast<GridDirection>(direction) : GridDirection::Center;
    return NeighbourCell(CellOf(position), d);
}

std::string MapGrid::CellKey(int32_t x, int32_t z) {
    char buffer[32];
    // An int32 takes at most 11 characters with its sign, so two numbers and the three characters
    // between them need 25 of the 32.
    char* end = std::to_chars(buffer, buffer + 11, x).ptr;
    *end++ = '_';
    *end++ = '0';
    *end++ = '_';
    end = std::to_chars(end, end + 11, z).ptr;
    return std::string(buffer, end);
}

std::string MapGrid::NeighbourKey(const engine::Vector3& position, int32_t direction) {
    return CellKey(NeighbourCell(position, direction));
}

GridCellXZ MapGrid::ParseCellKey(std::string_view key) {
    std::string_view parts[3];
    int n = 0;
    size_t start = 0;
    for (;;) {
        const size_t at = key.find('_', start);
        const std::string_view part = key.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // Keeps the first three parts but counts them all: "3_0_-2" gives (3, -2), the middle part
        // is not checked, and later parts are ignored.
        if (n < 3) parts[n] = part;
        ++n;
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (key.empty() || n < 3) return {};
    auto parse = [](std::string_view s) {
        int32_t v = 0;
        // from_chars accepts a minus sign but not a leading plus.
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        return ec == std::errc() && p == s.data() + s.size() && !s.empty() ? v : 0;
    };
    return {parse(parts[0]), parse(parts[2])};
}

int32_t MapGrid::RotateDirection(int32_t direction, float angle) {
    const double q = std::nearbyint(static_cast<double>(angle) / 90.0);  // default rounding: halves to even
    if (!std::isfinite(q)) return direction;
    // Reduced to less than a full turn before the conversion, so a huge angle still fits the
    // integer.
    const auto turns = static_cast<int64_t>(std::fmod(q, 4.0));
    // Counts sides from 0 while turning: Up (1) by 90 degrees is 1 - 1 - 1 = -1, wrapped to 3
    // below and returned as 4, Left.
    int64_t r = (static_cast<int64_t>(direction) - 1 - turns) % 4;
    if (r < 0) r += 4;
    return static_cast<int32_t>(r + 1);
}

engine::Vector3 MapGrid::ToVector(const std::vector<float>& values, float scale) {
    if (values.size() < 3) return engine::Vector3{0, 0, 0};
    return ScaleVector(values[0], values[1], values[2], scale);
}

engine::Vector3 MapGrid::ToVectorFromInts(const std::vector<int32_t>& values, float scale) {
    if (values.size() < 3) return engine::Vector3{0, 0, 0};
    return ScaleVector(static_cast<float>(values[0]), static_cast<float>(values[1]), static_cast<float>(values[2]), scale);
}
