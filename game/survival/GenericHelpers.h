#pragma once
// Small generic pieces: arrays as JSON objects {"Items": [...]} and a list kept in insertion
// order with a look-up by key.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"

template <class T>
struct JsonArrayWrapper {
    std::vector<T> Items;
};

class JsonArrays {
public:
    // The "Items" of the object; text that is not such an object throws ArgumentException
    // naming what is wrong.
    template <class T>
    static std::vector<T> FromJson(std::string_view text) {
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) throw engine::ArgumentException("JsonArrays: the text is not JSON");
        if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array())
            throw engine::ArgumentException("JsonArrays: the text is not an object with an \"Items\" array");
        try {
            return doc["Items"].get<std::vector<T>>();
        } catch (const nlohmann::json::exception& e) {
            throw engine::ArgumentException(std::string("JsonArrays: an item has another type: ") + e.what());
        }
    }
    template <class T>
    static std::string ToJson(const std::vector<T>& items, bool pretty = false) {
        nlohmann::ordered_json doc;
        doc["Items"] = items;
        return pretty ? doc.dump(4) : doc.dump();
    }
};

template <class T>
class KeyedList {
public:
    // A new key stores the item and appends it; a known key changes nothing.
    void Add(int32_t key, T item) {
        if (byKey_.count(key)) return;
        byKey_.emplace(key, item);
        items_.push_back(std::move(item));
    }
    void Remove(int32_t key) {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return;
        for (auto i = items_.begin(); i != items_.end(); ++i)
            if (*i == it->second) {
                items_.erase(i);
                break;
            }
        byKey_.erase(it);
    }
    const std::vector<T>& GetItems() const { return items_; }
    bool TryGet(int32_t key, T& item) const {
        auto it = byKey_.find(key);
        if (it == byKey_.end()) return false;
        item = it->second;
        return true;
    }

private:
    std::vector<T> items_;
    std::map<int32_t, T> byKey_;
};
