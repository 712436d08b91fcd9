#pragma once
// The player's totals of items across the storages that hold them. The game's item data installs
// the source; without one every total is 0.
//
// GetItemCount/AddItem/RemoveItem: the player's count of an item in the storage of its land type
// (ItemStorageSet::Player()); nothing without that storage, never below 0.
#include <cstdint>
#include <functional>

class ItemStorageAccess {
public:
    using Source = std::function<int64_t(int32_t key)>;
    static void SetTotalCountSource(Source source) { CurrentSource() = std::move(source); }
    // The current amount (64-bit) of the item key; 0 when no storage holds it.
    static int64_t GetTotalCount(int32_t key) { return CurrentSource() ? CurrentSource()(key) : 0; }

    static int64_t GetItemCount(int32_t key);
    static void AddItem(int32_t key, int64_t count);
    static void RemoveItem(int32_t key, int64_t count);

private:
    static Source& CurrentSource() {
        static Source source;
        return source;
    }
};
