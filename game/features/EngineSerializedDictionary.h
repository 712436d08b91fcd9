#pragma once
// A dictionary the engine stores as two parallel lists: OnBeforeSerialize fills the lists from the
// entries (in enumeration order), OnAfterDeserialize rebuilds the entries from the lists (the first
// min(lengths) pairs; a repeated key keeps its last value).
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
        for (const auto& kv : *this) {
            keyData.push_back(kv.first);
            valueData.push_back(kv.second);
        }
    }
    void OnAfterDeserialize() {
        this->Clear();
        for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) (*this)[keyData[i]] = valueData[i];
    }
};
