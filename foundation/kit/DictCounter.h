#pragma once
// DictCounter<T>: a map from keys to 32-bit counts (a Dictionary in its own right).
#include <cstdint>
#include "engine/base/Dictionary.h"

template <class T>
class DictCounter : public engine::Dictionary<T, int32_t> {
public:
    int32_t AddValue(const T& key, int32_t addValue) {
        int32_t* stored = this->Find(key);
        const int32_t v = (stored ? *stored : 0) + addValue;
        this->Set(key, v);
        return v;
    }
    // A missing key gives 0 and stores nothing; a stored count below 2 becomes 0.
    int32_t SubValue(const T& key, int32_t subValue) {
        int32_t* stored = this->Find(key);
        if (!stored) return 0;
        const int32_t v = *stored < 2 ? 0 : *stored - subValue;
        *stored = v;
        return v;
    }
};
