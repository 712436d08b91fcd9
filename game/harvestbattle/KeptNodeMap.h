#pragma once
// An ordered map that keeps the nodes of the entries it clears or erases and fills them again on
// the next inserts, so a map emptied and refilled with as many entries allocates nothing. Reads
// and iteration are the std::map's.
#include <map>
#include <utility>
#include <vector>

template <class K, class V>
class KeptNodeMap {
public:
    using Map = std::map<K, V>;
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    iterator begin() { return map_.begin(); }
    iterator end() { return map_.end(); }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    iterator find(const K& key) { return map_.find(key); }
    const_iterator find(const K& key) const { return map_.find(key); }
    size_t count(const K& key) const { return map_.count(key); }
    size_t size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }
    const V& at(const K& key) const { return map_.at(key); }

    V& operator[](const K& key) { return try_emplace(key).first->second; }
    // A new entry holds V{}.
    std::pair<iterator, bool> try_emplace(const K& key) {
        auto it = map_.lower_bound(key);
        if (it != map_.end() && !map_.key_comp()(key, it->first)) return {it, false};
        if (spare_.empty()) return {map_.emplace_hint(it, key, V{}), true};
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key() = key;
        node.mapped() = V{};
        return {map_.insert(it, std::move(node)), true};
    }
    size_t erase(const K& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return 0;
        spare_.push_back(map_.extract(it));
        return 1;
    }
    void clear() {
        spare_.reserve(spare_.size() + map_.size());
        while (!map_.empty()) spare_.push_back(map_.extract(map_.begin()));
    }
    size_t SpareNodes() const { return spare_.size(); }

    bool operator==(const KeptNodeMap& other) const { return map_ == other.map_; }
    const Map& Entries() const { return map_; }

private:
    Map map_;
    std::vector<typename Map::node_type> spare_;
};
