#pragma once
// The data of one land (least form): type, id, local data, and the element and tile records and
// configuration a scene reads.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct LandTileRecord {
    int32_t id = 0;
    int32_t state = 0;  // 1: unlocked
};
struct LandTileInfo {
    std::vector<std::string> tags;
};
struct LandElementInfo {
    int32_t groupId = 0;
    std::vector<std::string> tags;
};

struct LandDetail {
    int32_t LandType = 0;
    int32_t LandId = 0;
    std::string LocalData;  // serialised local state of the land
    std::map<int32_t, LandTileRecord> tiles;
    std::map<int32_t, LandTileInfo> tileInfos;
    std::map<std::string, int32_t> cellIndex;  // "{x}_0_{z}" -> tile id
    std::set<int32_t> elements;                // element ids with a record
    std::map<int32_t, LandElementInfo> elementInfos;
    std::map<int32_t, std::set<int32_t>> GroupElements;  // group id -> element ids
};
