/*
 * Reads the start value when the tween begins, then sets whole numbers between it and the end
 * through the caller's functions. The factory also registers the tween, so it plays without
 * further calls.
 */
#pragma once
// A value tween over 64-bit integers: the blend is computed in double and the end value is exact.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include "engine/tween/Tween.h"

namespace engine::tween {

class LongValueTween : public Tween {
public:
    LongValueTween(std::function<int64_t()> get, std::function<void(const int64_t&)> set, int64_t end, float duration)
        : get_(std::move(get)), set_(std::move(set)), end_(end) {
        duration_ = duration < 0 ? 0 : duration;
    }

protected:
    void Begin() override { start_ = get_(); }
    void Apply(float e) override {
        // Set directly, because a double can't hold every integer above 2^53.
        if (e >= 1.0f) {
            set_(end_);
            return;
        }
        // Converted before subtracting, so that far apart values can't overflow int64_t. The cut
        // is toward the start: 0 to 10 at 0.25 gives 2, 10 to 0 gives 8.
        const double span = static_cast<double>(end_) - static_cast<double>(start_);
        set_(start_ + static_cast<int64_t>(std::trunc(span * static_cast<double>(e))));
    }

private:
    std::function<int64_t()> get_;
    std::function<void(const int64_t&)> set_;
    int64_t start_ = 0, end_;
};

inline TweenPtr ToLong(std::function<int64_t()> get, std::function<void(const int64_t&)> set, int64_t end, float duration) {
    auto t = std::make_shared<LongValueTween>(std::move(get), std::move(set), end, duration);
    detail::Register(t);
    return t;
}

}  // namespace engine::tween
