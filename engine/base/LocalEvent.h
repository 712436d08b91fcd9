#pragma once
// A main-thread event: the handlers of one owner, called in order without the locks and
// atomics of engine::Event (for per-operation hot paths). A handler added during a call is first
// called by the next call; a handler removed during a call is not called after the removal (its
// callable lives until the call is over). A handler must not destroy the event.
#include <cstddef>
#include <vector>

#include "engine/base/Delegate.h"

namespace engine {

template <class... Args>
class LocalEvent {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        if (depth_ > 0) {
            pending_.push_back({std::move(handler), true});
            settle_ = true;
        } else {
            entries_.push_back({std::move(handler), true});
        }
    }
    // Removes the last equal handler; false when there is none.
    bool Remove(const Handler& handler) {
        for (size_t i = pending_.size(); i-- > 0;)
            if (pending_[i].handler == handler) {
                pending_.erase(pending_.begin() + std::ptrdiff_t(i));
                return true;
            }
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& e = entries_[i];
            if (!e.live || !(e.handler == handler)) continue;
            if (depth_ > 0) {
                e.live = false;  // dropped once the call is over
                settle_ = true;
            } else {
                entries_.erase(entries_.begin() + std::ptrdiff_t(i));
            }
            return true;
        }
        return false;
    }
    void Clear() {
        pending_.clear();
        if (depth_ == 0) {
            entries_.clear();
            return;
        }
        for (auto& e : entries_) e.live = false;
        settle_ = true;
    }
    size_t Count() const {
        size_t n = pending_.size();
        for (const auto& e : entries_) n += e.live;
        return n;
    }

    void Invoke(Args... args) {
        // The list neither grows nor shrinks meanwhile: additions wait in pending_, removals only
        // clear `live` until the outermost call is over.
        const Entry* entry = entries_.data();
        const Entry* const end = entry + entries_.size();
        if (entry == end) return;  // outside a call nothing is pending
        ++depth_;
        for (; entry != end; ++entry)
            if (entry->live) entry->handler.InvokeUnchecked(args...);
        if (--depth_ == 0 && settle_) [[unlikely]]
            Settle();
    }

private:
    [[gnu::noinline]] void Settle() {
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        for (auto& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
        settle_ = false;
    }

    struct Entry {
        Handler handler;
        bool live;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  // added during a call
    int depth_ = 0;
    bool settle_ = false;  // removals or additions wait for the outermost call's end
};

}  // namespace engine
