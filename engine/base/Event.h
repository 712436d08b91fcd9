#pragma once
// Event<Args...>: a multicast delegate as the managed runtime has it.
//
// Handlers are called in subscription order; the same handler may be added more than once.
// Remove takes out the last occurrence of an equal handler (Delegate identity). A null delegate is
// ignored by Add and Remove. Invoke walks a snapshot: while any dispatch walks the handler list,
// Add/Remove replace it as a whole, so handlers that add or remove during a dispatch change the
// next dispatch only; with no dispatch running they change the list in place (no copy of a long
// list per change). Invoke allocates nothing.
//
// Event<R(Args...)> is the form with results: Invoke returns the last handler's result (R's
// default when there is no handler).
//
// Threads: Add/Remove/Clear may race with each other and with Invoke on another thread; a list
// that a running Invoke still walks is freed only after every running Invoke has finished. A
// change in place is announced (`writing_`) before readers are counted; a reader that starts
// while one is under way waits for it (one push or erase), so no reader sees a list being changed.
// A handler that throws ends the dispatch and the exception reaches the caller.
//
// The first list lives inside the event: the first Add costs the handlers' buffer alone, and a
// list that empties keeps its buffer for the next Add.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/base/Delegate.h"

namespace engine {

namespace detail {

template <class Sig>
class MulticastCore;

template <class R, class... Args>
class MulticastCore<R(Args...)> {
public:
    using Handler = Delegate<R(Args...)>;
    using List = std::vector<Handler>;

    MulticastCore() = default;
    MulticastCore(const MulticastCore& o) {
        ReadGuard g(o);
        const List* l = o.head_.load(std::memory_order_seq_cst);
        if (l && !l->empty()) {
            inline_ = *l;
            inlineFree_ = false;
            head_.store(&inline_, std::memory_order_release);
        }
    }
    MulticastCore(MulticastCore&& o) noexcept {
        std::lock_guard<std::mutex> lock(o.writeMutex_);
        head_.store(AdoptLocked(o), std::memory_order_release);
    }
    MulticastCore& operator=(const MulticastCore& o) {
        if (this != &o) {
            List copy;
            {
                ReadGuard g(o);
                const List* l = o.head_.load(std::memory_order_seq_cst);
                if (l) copy = *l;
            }
            std::lock_guard<std::mutex> lock(writeMutex_);
            PublishLocked(copy.empty() ? nullptr : MakeListLocked(std::move(copy)));
        }
        return *this;
    }
    MulticastCore& operator=(MulticastCore&& o) noexcept {
        if (this != &o) {
            std::scoped_lock lock(writeMutex_, o.writeMutex_);
            PublishLocked(nullptr);  // frees the inline list for o's when no dispatch runs
            PublishLocked(AdoptLocked(o));
        }
        return *this;
    }
    ~MulticastCore() {
        Free(head_.load(std::memory_order_relaxed));
        for (List* l : retired_) Free(l);
    }

    // Appends handler (a null delegate is ignored).
    void Add(Handler handler) {
        if (!handler) return;
        std::lock_guard<std::mutex> lock(writeMutex_);
        List* old = head_.load(std::memory_order_relaxed);
        if (old && BeginInPlaceLocked()) {
            old->push_back(std::move(handler));
            EndInPlaceLocked();
            return;
        }
        List* next = old ? new List(*old) : MakeListLocked(List());
        next->push_back(std::move(handler));
        PublishLocked(next);
    }
    // Removes the last occurrence of an equal handler; false when there is none.
    bool Remove(const Handler& handler) {
        if (!handler) return false;
        std::lock_guard<std::mutex> lock(writeMutex_);
        List* old = head_.load(std::memory_order_relaxed);
        if (!old) return false;
        for (size_t i = old->size(); i-- > 0;) {
            if ((*old)[i] == handler) {
                if (BeginInPlaceLocked()) {
                    old->erase(old->begin() + static_cast<std::ptrdiff_t>(i));
                    EndInPlaceLocked();
                    return true;
                }
                List* next = nullptr;
                if (old->size() > 1) {
                    next = new List();
                    next->reserve(old->size() - 1);
                    for (size_t j = 0; j < old->size(); ++j)
                        if (j != i) next->push_back((*old)[j]);
                }
                PublishLocked(next);
                return true;
            }
        }
        return false;
    }
    // Removes every occurrence of an equal handler; returns how many were removed.
    int32_t RemoveAll(const Handler& handler) {
        if (!handler) return 0;
        std::lock_guard<std::mutex> lock(writeMutex_);
        List* old = head_.load(std::memory_order_relaxed);
        if (!old) return 0;
        int32_t removed = 0;
        for (const auto& h : *old)
            if (h == handler) ++removed;
        if (removed == 0) return 0;
        if (BeginInPlaceLocked()) {
            std::erase_if(*old, [&](const Handler& h) { return h == handler; });
            EndInPlaceLocked();
            return removed;
        }
        List* next = nullptr;
        if (static_cast<size_t>(removed) < old->size()) {
            next = new List();
            next->reserve(old->size() - static_cast<size_t>(removed));
            for (const auto& h : *old)
                if (!(h == handler)) next->push_back(h);
        }
        PublishLocked(next);
        return removed;
    }
    // Drops every handler.
    void Clear() {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (head_.load(std::memory_order_relaxed)) PublishLocked(nullptr);
    }
    void RemoveAll() { Clear(); }

    int32_t Count() const noexcept {
        ReadGuard g(*this);
        const List* l = head_.load(std::memory_order_seq_cst);
        return l ? static_cast<int32_t>(l->size()) : 0;
    }
    bool Empty() const noexcept { return Count() == 0; }
    explicit operator bool() const noexcept { return !Empty(); }
    bool Contains(const Handler& handler) const {
        ReadGuard g(*this);
        const List* l = head_.load(std::memory_order_seq_cst);
        if (!l) return false;
        for (const auto& h : *l)
            if (h == handler) return true;
        return false;
    }
    // A copy of the current handlers, in order.
    List Handlers() const {
        ReadGuard g(*this);
        const List* l = head_.load(std::memory_order_seq_cst);
        return l ? *l : List();
    }

    MulticastCore& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    MulticastCore& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }

protected:
    // Pins the list that the calling dispatch walks.
    class ReadGuard {
    public:
        explicit ReadGuard(const MulticastCore& c) noexcept : c_(c) {
            c_.readers_.fetch_add(1, std::memory_order_seq_cst);
            while (c_.writing_.load(std::memory_order_seq_cst)) c_.writing_.wait(true, std::memory_order_seq_cst);
        }
        ~ReadGuard() {
            if (c_.readers_.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
                c_.hasRetired_.load(std::memory_order_acquire))
                c_.Reclaim();
        }
        ReadGuard(const ReadGuard&) = delete;
        ReadGuard& operator=(const ReadGuard&) = delete;

    private:
        const MulticastCore& c_;
    };

    const List* Snapshot() const noexcept { return head_.load(std::memory_order_seq_cst); }

private:
    // With the write mutex held: true when no reader walks the list, which may then be changed in
    // place until EndInPlaceLocked; readers arriving meanwhile wait. False: replace it instead.
    bool BeginInPlaceLocked() const noexcept {
        writing_.store(true, std::memory_order_seq_cst);
        if (readers_.load(std::memory_order_seq_cst) == 0) return true;
        // A reader that came meanwhile may already wait on the flag.
        writing_.store(false, std::memory_order_seq_cst);
        writing_.notify_all();
        return false;
    }
    void EndInPlaceLocked() const noexcept {
        writing_.store(false, std::memory_order_seq_cst);
        writing_.notify_all();
    }

    // The inline list when it is neither published nor retired, else a new one.
    List* MakeListLocked(List&& items) {
        if (!inlineFree_) return new List(std::move(items));
        inlineFree_ = false;
        inline_ = std::move(items);
        return &inline_;
    }
    // Takes o's list (o is left empty); o's inline list moves into this one's.
    List* AdoptLocked(MulticastCore& o) {
        List* l = o.head_.exchange(nullptr);
        if (l != &o.inline_) return l;
        List* mine = MakeListLocked(std::move(o.inline_));
        o.inline_.clear();
        o.inlineFree_ = true;
        return mine;
    }
    // Frees a list no reader walks; the inline one is emptied and kept with its buffer.
    void Free(List* l) const {
        if (l != &inline_) {
            delete l;
            return;
        }
        inline_.clear();
        inlineFree_ = true;
    }

    void PublishLocked(List* next) {
        List* old = head_.exchange(next, std::memory_order_seq_cst);
        if (!old) return;
        if (readers_.load(std::memory_order_seq_cst) == 0) {
            Free(old);
        } else {
            retired_.push_back(old);
            hasRetired_.store(true, std::memory_order_release);
        }
    }
    void Reclaim() const {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (readers_.load(std::memory_order_seq_cst) != 0) return;
        for (List* l : retired_) Free(l);
        retired_.clear();
        hasRetired_.store(false, std::memory_order_release);
    }

    std::atomic<List*> head_{nullptr};
    mutable std::atomic<int32_t> readers_{0};
    mutable std::atomic<bool> hasRetired_{false};
    mutable std::atomic<bool> writing_{false};  // a change in place is under way
    mutable std::mutex writeMutex_;
    mutable std::vector<List*> retired_;
    mutable List inline_;             // the first list, see Free
    mutable bool inlineFree_ = true;  // inline_ is neither published nor retired (under writeMutex_)
};

}  // namespace detail

template <class... Args>
class Event : public detail::MulticastCore<void(Args...)> {
    using Base = detail::MulticastCore<void(Args...)>;

public:
    using Handler = typename Base::Handler;
    using Base::Base;

    // Calls every handler of the current list, in order.
    void Invoke(Args... args) const {
        if (!this->Snapshot()) return;  // no handlers: nothing to guard (a racing Add counts as later)
        typename Base::ReadGuard guard(*this);
        if (const auto* list = this->Snapshot())
            for (const Handler& h : *list) h.InvokeUnchecked(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }
};

template <class R, class... Args>
class Event<R(Args...)> : public detail::MulticastCore<R(Args...)> {
    using Base = detail::MulticastCore<R(Args...)>;

public:
    using Handler = typename Base::Handler;
    using Base::Base;

    // Calls every handler in order and returns the last one's result.
    R Invoke(Args... args) const {
        if (!this->Snapshot()) return R();  // no handlers: nothing to guard (a racing Add counts as later)
        typename Base::ReadGuard guard(*this);
        const auto* list = this->Snapshot();
        if constexpr (std::is_void_v<R>) {
            if (list)
                for (const Handler& h : *list) h.InvokeUnchecked(args...);
        } else {
            R result{};
            if (list)
                for (const Handler& h : *list) result = h.InvokeUnchecked(args...);
            return result;
        }
    }
    R operator()(Args... args) const { return Invoke(std::forward<Args>(args)...); }
};

}  // namespace engine
