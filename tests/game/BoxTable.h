#pragma once
// The "box_config" table served from a test's boxes while the object lives; every other table
// comes from the loader it stands in front of. The configuration is read anew at both ends.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "game/app/GameData.h"
#include "proto/public/public.pb.h"

struct TestBox {
    int32_t id = 0;  // the box's item key
    std::vector<public_::Item> rewards;
    int32_t assetsModel = 0;
};

class ScopedBoxTable {
public:
    explicit ScopedBoxTable(const std::vector<TestBox>& boxes) : previous_(ConfigLoader::AssetFileLoader) {
        std::string json = "{\"fixBoxes\":[";
        for (size_t i = 0; i < boxes.size(); ++i) {
            const TestBox& b = boxes[i];
            json += (i ? "," : "") + std::string("{\"id\":") + std::to_string(b.id) + ",\"rewards\":[";
            for (size_t r = 0; r < b.rewards.size(); ++r)
                json += (r ? "," : "") + std::string("{\"id\":") + std::to_string(b.rewards[r].id()) +
                        ",\"type\":" + std::to_string(b.rewards[r].type()) + ",\"count\":" + std::to_string(b.rewards[r].count()) + "}";
            json += "],\"assetsModel\":" + std::to_string(b.assetsModel) + "}";
        }
        json += "]}";
        ConfigLoader::AssetFileLoader = [json, previous = previous_](const std::string& name) -> std::optional<std::vector<uint8_t>> {
            if (name.find("box_config") != std::string::npos) return std::vector<uint8_t>(json.begin(), json.end());
            return previous ? previous(name) : std::nullopt;
        };
        Reread();
    }
    ~ScopedBoxTable() {
        ConfigLoader::AssetFileLoader = previous_;
        Reread();
    }
    ScopedBoxTable(const ScopedBoxTable&) = delete;
    ScopedBoxTable& operator=(const ScopedBoxTable&) = delete;

private:
    static void Reread() {
        ConfigLoader::ClearCache();
        GameData::SetConfig(nullptr);
    }
    ConfigLoader::FileLoader previous_;
};
