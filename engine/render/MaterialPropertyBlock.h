#pragma once
// Per-renderer material overrides as data: colours by property id (Shader::PropertyToID), laid
// over the renderer's material without copying it.
#include <cstdint>
#include <map>

#include "engine/math/Color.h"

namespace engine {

class MaterialPropertyBlock {
public:
    void SetColor(int32_t id, const Color& value) { colors_[id] = value; }
    // White for a colour the block does not hold.
    Color GetColor(int32_t id) const {
        auto it = colors_.find(id);
        return it == colors_.end() ? Color{1, 1, 1, 1} : it->second;
    }
    bool HasColor(int32_t id) const { return colors_.count(id) != 0; }
    bool IsEmpty() const { return colors_.empty(); }
    void Clear() { colors_.clear(); }

private:
    std::map<int32_t, Color> colors_;
};

}  // namespace engine
