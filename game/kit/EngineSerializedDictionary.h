#pragma once
// A dictionary stored as two parallel lists (keys, values): the lists are filled from the entries
// before a store and the entries rebuilt from the lists after a load.
#include <algorithm>
#include <vector>

#include "engine/base/Dictionary.h"

template <class K, class V>
class EngineSerializedDictionary : public engine::Dictionary<K, V> {
public:
    std::vector<K> keyData;
    std::vector<V> valueData;

    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Pairs up to the shorter list; a repeated key keeps its later value.
    void OnAfterDeserialize() {
        this->Clear();
        const size_t n = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < n; ++i) (*this)[keyData[i]] = valueData[i];
    }
};
