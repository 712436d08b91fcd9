#pragma once
// The harvest battle's map: the picker that draws a map id and the holder of the loaded map view
// ("HarvestMap_{n}").
#include <cstdint>
#include <memory>

namespace engine {
class IRandomSource;
}
class HarvestMapLoader;

struct HarvestMapInfo {
    int32_t MapId = 0;
};

class HarvestMapPicker {
public:
    explicit HarvestMapPicker(engine::IRandomSource& random) : random_(random) {}
    // A map drawn uniformly from 1 to the number of maps, from the battle's source.
    HarvestMapInfo Pick() { return {RandomMapId()}; }
    int32_t RandomMapId();

private:
    engine::IRandomSource& random_;
};

class HarvestMapController {
public:
    explicit HarvestMapController(engine::IRandomSource& random);
    ~HarvestMapController();
    HarvestMapController(const HarvestMapController&) = delete;
    HarvestMapController& operator=(const HarvestMapController&) = delete;

    HarvestMapPicker& Picker() { return picker_; }
    // The map view of `mapId` into the holder; false (logged) without its template.
    bool Load(int32_t mapId);
    void Unload();
    HarvestMapLoader& Holder() { return *holder_; }

private:
    HarvestMapPicker picker_;
    std::unique_ptr<HarvestMapLoader> holder_;
};
