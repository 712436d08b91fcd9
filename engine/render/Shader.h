#pragma once
// Material property ids: one id per property name for the process, the same name always the same
// id. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Shader {
public:
    static int32_t PropertyToID(std::string_view name) {
        auto& ids = Ids();
        auto [it, added] = ids.try_emplace(std::string(name), static_cast<int32_t>(ids.size()) + 1);
        return it->second;
    }

private:
    static std::unordered_map<std::string, int32_t>& Ids() {
        static std::unordered_map<std::string, int32_t> ids;
        return ids;
    }
};

}  // namespace engine
