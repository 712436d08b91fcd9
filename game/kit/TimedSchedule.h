#pragma once
// Time-windowed entries ordered by start, on the server clock: the current entry is the first
// one that has started and not ended; ended leading entries are dropped as they are passed.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/kit/TimeKit.h"

class TimedEntry {
public:
    virtual ~TimedEntry() = default;
    int32_t id = 0;
    int64_t startTime = 0;
    int64_t endTime = -1;  // -1: never ends

    static int64_t Now() { return TimeKit::GetServerTime(); }
    virtual int64_t EndTime() const { return endTime; }
    bool IsInactive() const {
        const int64_t now = Now();
        return now < startTime || (EndTime() != -1 && now >= EndTime());
    }
};

template <class T>
class TimedSchedule {
public:
    using Ptr = std::shared_ptr<T>;

    void Add(Ptr entry, bool sort) {
        if (!entry) return;
        byId_[entry->id] = entry;
        entries_.push_back(std::move(entry));
        if (sort) SortByStart();
    }
    void AddRange(const std::vector<Ptr>& list, bool sort) {
        if (list.empty()) return;
        for (const auto& entry : list)
            if (entry) {
                byId_[entry->id] = entry;
                entries_.push_back(entry);
            }
        if (sort) SortByStart();
    }
    void SortByStart() {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Ptr& a, const Ptr& b) { return a->startTime < b->startTime; });
    }
    void RemoveFirst() {
        if (!entries_.empty()) entries_.erase(entries_.begin());
    }
    // The first entry when it has started and not ended; ended leading entries are removed.
    Ptr Current() { return First(true); }
    // The first entry that has not ended, started or not.
    Ptr CurrentOrNext() { return First(false); }
    bool TryGetById(int32_t id, Ptr& entry) const {
        auto it = byId_.find(id);
        entry = it == byId_.end() ? nullptr : it->second;
        return entry != nullptr;
    }
    bool IsBeforeCurrent(int32_t id) {
        Ptr current = Current();
        return current && id < current->id;
    }
    const std::vector<Ptr>& Entries() const { return entries_; }

private:
    Ptr First(bool mustHaveStarted) {
        const int64_t now = TimedEntry::Now();
        while (!entries_.empty()) {
            const Ptr& first = entries_.front();
            if (mustHaveStarted && now < first->startTime) return nullptr;
            const int64_t end = first->EndTime();
            if (end == -1 || now < end) return first;
            entries_.erase(entries_.begin());
        }
        return nullptr;
    }

    std::vector<Ptr> entries_;
    std::unordered_map<int32_t, Ptr> byId_;
};
