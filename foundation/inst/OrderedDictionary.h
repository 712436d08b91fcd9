#pragma once
// OrderedDictionary<K, V>: a dictionary that also links its entries eldest first, in insertion
// order or (accessOrder) in order of last use. Enumeration (LKVPEnumerator) follows the links;
// Keys, Values and CopyTo follow the index's own order.
//
// Enumeration during change has no change detection: it follows the links as they are when it
// moves. A removed entry keeps its own links, so an enumerator standing on it goes on with its old
// successor. Removed nodes stay allocated while any enumerator of this dictionary is alive.
// An enumerator must not outlive its dictionary.
//
// An "absent" value (a null handle, an empty optional) is never stored: setting one removes the
// key.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>
#include "engine/base/Dictionary.h"
#include "engine/base/Exceptions.h"

namespace foundation::inst {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

// True for the values a managed runtime would call null.
template <class V>
bool IsAbsentValue(const V& v) {
    if constexpr (detail::IsOptional<V>::value)
        return !v.has_value();
    else if constexpr (std::is_pointer_v<V>)
        return v == nullptr;
    else if constexpr (requires { v == nullptr; })
        return v == nullptr;
    else
        return false;
}

template <class K, class V>
class OrderedDictionary {
public:
    using Pair = std::pair<K, V>;

    class LinkedKeyValuePair {
    public:
        LinkedKeyValuePair(K key, V value) : Kvp(std::move(key), std::move(value)) {}
        explicit LinkedKeyValuePair(Pair kvp) : Kvp(std::move(kvp)) {}
        const K& Key() const { return Kvp.first; }
        const V& Value() const { return Kvp.second; }
        operator const Pair&() const { return Kvp; }

        Pair Kvp;
        LinkedKeyValuePair* Before = nullptr;
        LinkedKeyValuePair* After = nullptr;

    private:
        friend class OrderedDictionary;
        LinkedKeyValuePair* nextFree_ = nullptr;  // free list / graveyard chain
    };
    using Node = LinkedKeyValuePair;

    class LKVPEnumerator {
    public:
        LKVPEnumerator(const LKVPEnumerator& o) : owner_(o.owner_), _start(o._start), _current(o._current) {
            if (owner_) ++owner_->enumerators_;
        }
        LKVPEnumerator& operator=(const LKVPEnumerator&) = delete;
        ~LKVPEnumerator() { Dispose(); }

        const Pair& Current() const { return _current->Kvp; }
        Node* CurrentNode() const { return _current; }
        bool MoveNext() {
            _current = _current == nullptr ? _start : _current->After;
            return _current != nullptr;
        }
        void Reset() { _current = nullptr; }
        // Releases the hold on removed nodes; the enumerator gives nothing afterwards.
        void Dispose() {
            if (!owner_) return;
            OrderedDictionary* o = owner_;
            owner_ = nullptr;
            _current = nullptr;
            _start = nullptr;
            if (--o->enumerators_ == 0) o->ReleaseGraveyard();
        }

    private:
        friend class OrderedDictionary;
        LKVPEnumerator(OrderedDictionary* owner, Node* start) : owner_(owner), _start(start) { ++owner_->enumerators_; }
        OrderedDictionary* owner_;
        Node* _start;
        Node* _current = nullptr;
    };

    explicit OrderedDictionary(bool accessOrder = false) : accessOrder_(accessOrder) {}
    OrderedDictionary(const OrderedDictionary&) = delete;
    OrderedDictionary& operator=(const OrderedDictionary&) = delete;
    ~OrderedDictionary() {
        for (auto& kv : _dict) delete kv.second;
        FreeChain(graveyard_);
        FreeChain(free_);
    }

    bool AccessOrder() const { return accessOrder_; }
    int32_t Count() const { return _dict.Count(); }
    bool IsReadOnly() const { return false; }

    // Indexer get: KeyNotFoundException when the key is not held.
    V Get(const K& key) {
        V value{};
        if (!TryGetValue(key, value)) throw engine::KeyNotFoundException(
                "The given key '" + engine::detail::KeyText(key) + "' was not present in the dictionary.");
        return value;
    }
    // Indexer set: an absent value removes the key and adds nothing.
    void Set(const K& key, V value) {
        if (_dict.ContainsKey(key)) Remove(key);
        if (!IsAbsentValue(value)) Add(key, std::move(value));
    }

    void Add(const K& key, V value) {
        Node** slot = nullptr;
        auto [existing, inserted] = _dict.TryEmplace(key, nullptr);
        slot = existing;
        if (!inserted && *slot) {
            RemoveKVP(*slot);
            Retire(*slot);
        }
        *slot = NewKVP(key, std::move(value));
    }
    void Add(const Pair& kvp) { Add(kvp.first, kvp.second); }

    bool TryGetValue(const K& key, V& value) {
        Node* const* found = _dict.Find(key);
        if (!found) {
            value = V{};
            return false;
        }
        AfterNodeAccess(*found);
        value = (*found)->Kvp.second;
        return true;
    }
    // The stored value without copying it, or nullptr; moves the entry like TryGetValue.
    V* TryGet(const K& key) {
        Node* const* found = _dict.Find(key);
        if (!found) return nullptr;
        AfterNodeAccess(*found);
        return &(*found)->Kvp.second;
    }

    // Through the index: the order is not changed.
    bool ContainsKey(const K& key) const { return _dict.ContainsKey(key); }
    bool Contains(const Pair& kvp) const { return ContainsKey(kvp.first); }
    bool ContainsValue(const V& value) const {
        for (Node* n = _head; n; n = n->After)
            if (n->Kvp.second == value) return true;
        return false;
    }

    // KeyNotFoundException when the key is not held (never false).
    bool Remove(const K& key) {
        Node* node = nullptr;
        if (!_dict.Remove(key, node)) throw engine::KeyNotFoundException(
                "The given key '" + engine::detail::KeyText(key) + "' was not present in the dictionary.");
        RemoveKVP(node);
        Retire(node);
        return true;
    }
    bool Remove(const Pair& kvp) { return Remove(kvp.first); }

    void Clear() {
        for (auto& kv : _dict) Retire(kv.second);
        _dict.Clear();
        _head = _tail = nullptr;
    }

    const Pair& Eldest() const { return _head->Kvp; }
    Node* Head() const { return _head; }
    Node* Tail() const { return _tail; }

    // A live view of the keys in the index's order.
    auto Keys() const { return _dict.Keys(); }
    // A copy of the values in the index's order.
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(static_cast<size_t>(_dict.Count()));
        for (const auto& kv : _dict) out.push_back(kv.second->Kvp.second);
        return out;
    }
    // ArgumentException when arrayIndex is negative, past the end, or leaves too little room.
    void CopyTo(std::vector<Pair>& array, int32_t arrayIndex) const {
        if (arrayIndex < 0 || arrayIndex > static_cast<int64_t>(array.size()))
            throw engine::ArgumentOutOfRangeException("arrayIndex");
        if (static_cast<int64_t>(array.size()) - arrayIndex < _dict.Count())
            throw engine::ArgumentException(
                "Destination array is not long enough to copy all the items in the collection. Check array index and length.");
        size_t i = static_cast<size_t>(arrayIndex);
        for (const auto& kv : _dict) array[i++] = kv.second->Kvp;
    }

    LKVPEnumerator GetEnumerator() { return LKVPEnumerator(this, _head); }

    // Range-for over the linked order (no change during the loop).
    class Iterator {
    public:
        explicit Iterator(Node* n) : n_(n) {}
        const Pair& operator*() const { return n_->Kvp; }
        const Pair* operator->() const { return &n_->Kvp; }
        Iterator& operator++() {
            n_ = n_->After;
            return *this;
        }
        bool operator==(const Iterator& o) const { return n_ == o.n_; }

    private:
        Node* n_;
    };
    Iterator begin() const { return Iterator(_head); }
    Iterator end() const { return Iterator(nullptr); }

private:
    Node* NewKVP(const K& key, V value) {
        Node* n;
        if (free_) {
            n = free_;
            free_ = n->nextFree_;
            n->Kvp.first = key;
            n->Kvp.second = std::move(value);
        } else {
            n = new Node(key, std::move(value));
        }
        n->Before = n->After = nullptr;
        n->nextFree_ = nullptr;
        InsertLast(n);
        return n;
    }
    void InsertLast(Node* node) {
        Node* last = _tail;
        _tail = node;
        if (!last) {
            _head = node;
        } else {
            node->Before = last;
            last->After = node;
        }
    }
    void RemoveKVP(Node* node) {
        Node* b = node->Before;
        Node* a = node->After;
        if (!b)
            _head = a;
        else
            b->After = a;
        if (!a)
            _tail = b;
        else
            a->Before = b;
    }
    void AfterNodeAccess(Node* node) {
        if (!accessOrder_ || node == _tail) return;
        Node* b = node->Before;
        Node* a = node->After;
        Node* last;
        node->After = nullptr;
        if (!b)
            _head = a;
        else
            b->After = a;
        if (a) {
            a->Before = b;
            last = _tail;
        } else {
            last = b;
        }
        if (!last) {
            _head = node;
        } else {
            node->Before = last;
            last->After = node;
        }
        _tail = node;
    }
    // A node that left the list: reused at once unless an enumerator may still stand on it.
    void Retire(Node* node) {
        if (enumerators_ > 0) {
            node->nextFree_ = graveyard_;
            graveyard_ = node;
        } else {
            node->Kvp.second = V{};
            node->nextFree_ = free_;
            free_ = node;
        }
    }
    void ReleaseGraveyard() {
        while (graveyard_) {
            Node* n = graveyard_;
            graveyard_ = n->nextFree_;
            n->Kvp.second = V{};
            n->nextFree_ = free_;
            free_ = n;
        }
    }
    static void FreeChain(Node* n) {
        while (n) {
            Node* next = n->nextFree_;
            delete n;
            n = next;
        }
    }

    Node* _head = nullptr;
    Node* _tail = nullptr;
    engine::Dictionary<K, Node*> _dict;
    bool accessOrder_;
    Node* free_ = nullptr;
    Node* graveyard_ = nullptr;
    int32_t enumerators_ = 0;
};

}  // namespace foundation::inst
