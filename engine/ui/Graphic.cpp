#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cstdint>

namespace engine::ui {

namespace {
// The enabled graphics in the order they were enabled. A switch-off leaves a hole (a null) found
// through a small open-addressed table from graphic to slot; holes are squeezed out, order kept,
// before the list is read and whenever they outnumber the live entries.
class ActiveGraphics {
public:
    void Add(Graphic* g) {
        if (Find(g) != kNone) return;
        if (holes_ > 32 && holes_ * 2 > list_.size()) Compact();
        Insert(g, static_cast<uint32_t>(list_.size()));
        list_.push_back(g);
    }
    void Remove(Graphic* g) {
        const size_t at = Find(g);
        if (at == kNone) return;
        list_[table_[at].slot] = nullptr;
        ++holes_;
        Erase(at);
        if (holes_ == list_.size()) {
            list_.clear();
            holes_ = 0;
        }
    }
    const std::vector<Graphic*>& List() {
        if (holes_) Compact();
        return list_;
    }

private:
    struct Entry {
        Graphic* key = nullptr;
        uint32_t slot = 0;
    };
    static constexpr size_t kNone = SIZE_MAX;

    size_t Home(const Graphic* g) const {
        // The product's high bits: its low ones repeat the pointer's alignment.
        return static_cast<size_t>((static_cast<uint64_t>(reinterpret_cast<uintptr_t>(g)) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    size_t Find(const Graphic* g) const {
        if (table_.empty()) return kNone;
        for (size_t i = Home(g);; i = (i + 1) & (table_.size() - 1)) {
            if (table_[i].key == g) return i;
            if (!table_[i].key) return kNone;
        }
    }
    void Insert(Graphic* g, uint32_t slot) {
        if ((count_ + 1) * 2 > table_.size()) Grow();
        size_t i = Home(g);
        while (table_[i].key) i = (i + 1) & (table_.size() - 1);
        table_[i] = {g, slot};
        ++count_;
    }
    // Backward-shift deletion: no tombstones in the table itself.
    void Erase(size_t at) {
        const size_t mask = table_.size() - 1;
        size_t hole = at;
        for (size_t i = (at + 1) & mask; table_[i].key; i = (i + 1) & mask) {
            const size_t home = Home(table_[i].key);
            // Move the entry back when the hole lies on its probe path (between home and i, cyclically).
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                table_[hole] = table_[i];
                hole = i;
            }
        }
        table_[hole] = {};
        --count_;
    }
    void Grow() {
        std::vector<Entry> old = std::move(table_);
        table_.assign(std::max<size_t>(64, old.size() * 2), Entry{});
        shift_ = 64;
        for (size_t n = table_.size(); n > 1; n >>= 1) --shift_;
        count_ = 0;
        for (const Entry& e : old)
            if (e.key) Insert(e.key, e.slot);
    }
    void Compact() {
        size_t keep = 0;
        for (Graphic* g : list_) {
            if (!g) continue;
            table_[Find(g)].slot = static_cast<uint32_t>(keep);
            list_[keep++] = g;
        }
        list_.resize(keep);
        holes_ = 0;
    }

    std::vector<Graphic*> list_;
    std::vector<Entry> table_;
    size_t count_ = 0;
    size_t holes_ = 0;
    int shift_ = 64;
};

ActiveGraphics& Registry() {
    static ActiveGraphics registry;
    return registry;
}
}  // namespace

void Graphic::OnEnable() { Registry().Add(this); }

void Graphic::OnDisable() { Registry().Remove(this); }

const std::vector<Graphic*>& Graphic::Active() { return Registry().List(); }

float Sprite::AlphaAt(Vector2 uv) const {
    if (maskWidth <= 0 || maskHeight <= 0 || alphaMask.size() < static_cast<size_t>(maskWidth) * maskHeight) return 1.0f;
    const int x = std::clamp(static_cast<int>(uv.x * maskWidth), 0, maskWidth - 1);
    const int y = std::clamp(static_cast<int>(uv.y * maskHeight), 0, maskHeight - 1);
    return alphaMask[static_cast<size_t>(y) * maskWidth + x] / 255.0f;
}

bool Image::IsRaycastLocationValid(Vector2 point, const Rect& r) const {
    if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) return true;
    if (r.width <= 0 || r.height <= 0) return false;
    const Vector2 uv{(point.x - r.x) / r.width, (point.y - r.y) / r.height};
    return sprite->AlphaAt(uv) >= alphaHitTestMinimumThreshold;
}

void Image::SetNativeSize() {
    if (!sprite) return;
    if (auto* rt = GetRectTransform()) rt->sizeDelta = sprite->size;
}

}  // namespace engine::ui
