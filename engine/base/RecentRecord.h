#pragma once
// The latest `capacity` entries of a record that would otherwise grow for a whole session: once
// full, each new entry overwrites the oldest. Read oldest first, like a vector. The storage is
// made once, and `Next` hands out the slot to fill in place (its strings keep their room), so a
// steady stream of entries allocates nothing.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class RecentRecord {
public:
    explicit RecentRecord(size_t capacity) : capacity_(capacity ? capacity : 1) { items_.reserve(capacity_); }

    // The slot of a new newest entry (the oldest one's when full); the caller sets every field.
    T& Next() {
        const size_t at = (head_ + count_) % capacity_;
        if (count_ == capacity_) head_ = (head_ + 1) % capacity_;
        else ++count_;
        if (at == items_.size()) return items_.emplace_back();
        return items_[at];
    }
    void push_back(T value) { Next() = std::move(value); }
    void clear() { head_ = count_ = 0; }

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    size_t capacity() const { return capacity_; }
    const T& operator[](size_t i) const { return items_[(head_ + i) % capacity_]; }
    T& operator[](size_t i) { return items_[(head_ + i) % capacity_]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[count_ - 1]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        const_iterator(const RecentRecord* r, size_t i) : r_(r), i_(i) {}
        reference operator*() const { return (*r_)[i_]; }
        pointer operator->() const { return &(*r_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++i_;
            return old;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_ && r_ == o.r_; }
        bool operator!=(const const_iterator& o) const { return !(*this == o); }

    private:
        const RecentRecord* r_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

private:
    size_t capacity_;
    size_t head_ = 0;
    size_t count_ = 0;
    std::vector<T> items_;
};

}  // namespace engine
