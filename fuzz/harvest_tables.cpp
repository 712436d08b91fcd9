// The harvest battle's tables from outside: any bytes give a table (rows refused by key) and a
// buff table; never a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/harvestbattle/CsvDataModelLoader.h"
#include "game/harvestbattle/HarvestBuff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)CsvDataModelLoader::ParsePropModels(text, "fuzz");
    (void)CsvDataModelLoader::ParseHarvestMap(text, "fuzz");
    (void)CsvDataModelLoader::ParseCharacterModels(text, "fuzz");
    HarvestBuffTable::Reset();
    HarvestBuffTable::LoadFrom(CsvDataModelLoader::ParseBuffs(text, "fuzz"));
    for (int32_t id : {601, 602, 701, 1003, 1004}) (void)HarvestBuffTable::Shared(id);
    return 0;
}
