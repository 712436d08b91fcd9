/*
 * Keeps a list of callbacks and runs them in the order they were added on each Save, which then
 * raises a counter.
 */
#pragma once
// The user's local data (least form): Save runs the before-save listeners, then counts.
#include <vector>

#include "engine/base/Delegate.h"

class LocalUserDataStore {
public:
    static LocalUserDataStore& Instance() {
        static LocalUserDataStore s;
        return s;
    }
    void AddBeforeSave(engine::Delegate<void()> d) { beforeSave.push_back(d); }
    void RemoveBeforeSave(const engine::Delegate<void()>& d) {
        // Searches from the back: of a delegate added twice, only the later entry goes.
        for (size_t i = beforeSave.size(); i-- > 0;)
            if (beforeSave[i] == d) {
                beforeSave.erase(beforeSave.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }
    void Save() {
        // Runs a copy, so a listener may add or remove listeners without breaking the loop.
        auto copy = beforeSave;
        for (auto& d : copy) d();
        ++saves;
    }
    std::vector<engine::Delegate<void()>> beforeSave;
    int saves = 0;
};
