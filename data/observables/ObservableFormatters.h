#pragma once
// Stored (MessagePack) form of the observables:
//   property    the value as T's formatter writes it (no header of its own)      int 5 -> 05
//   list        array of the elements, nil for none                              [1,2] -> 92 01 02
//   dictionary  map of the pairs in enumeration order, nil for none              {7:1} -> 81 07 01
// Reading into an existing observable keeps the object (and its listeners) and tells them the
// changes the read makes.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/observables/ObservableDictionary.h"
#include "data/observables/ObservableList.h"
#include "data/observables/ObservableProperty.h"
#include "engine/base/Dictionary.h"
#include "engine/msgpack/MessagePackSerializer.h"

namespace Vantor::Observables::Runtime::Extensions::MsgPack {

template <class T>
class ObservablePropertyFormatter final : public engine::IObjectIntoFormatter<ObservableProperty<T>>,
                                          public DataSync::Runtime::IDataSyncDirectRead {
public:
    using Property = ObservableProperty<T>;

    void Serialize(engine::MessagePackWriter& writer, const Property& value,
                   const engine::MessagePackSerializerOptions& options) const override {
        engine::detail::SerializeWith(options.Resolver().template GetFormatterWithVerify<T>(), writer, value.Value(), options);
    }
    Property Deserialize(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options) const override {
        engine::MessagePackReader::DepthScope depth(reader);
        return Property(options.Resolver().template GetFormatterWithVerify<T>().Deserialize(reader, options));
    }
    // Sets Value: announces only when the stored value differs.
    void DeserializeInto(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options,
                         Property& target) const override {
        engine::MessagePackReader::DepthScope depth(reader);
        target.SetValue(options.Resolver().template GetFormatterWithVerify<T>().Deserialize(reader, options));
    }
    // A standard scalar read by the resolver's standard formatter: DeserializeInto without the
    // look-up and the virtual calls.
    ReadFn DirectRead(const engine::IFormatterResolver& resolver) const override {
        if constexpr (engine::detail::kIsStandardScalar<T>) {
            if (dynamic_cast<const engine::detail::ScalarFormatter<T>*>(resolver.template GetFormatter<T>()))
                return &ReadScalar;
        }
        return nullptr;
    }

private:
    static void ReadScalar(std::span<const uint8_t> bytes, int32_t maxDepth, void* target) {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            // A positive fixint (the usual change value) fits every integer type.
            if (bytes.size() == 1 && bytes[0] <= 0x7f && maxDepth > 0) {
                static_cast<Property*>(target)->SetValue(static_cast<T>(bytes[0]));
                return;
            }
        }
        engine::MessagePackReader reader(bytes, maxDepth);
        engine::MessagePackReader::DepthScope depth(reader);
        static_cast<Property*>(target)->SetValue(engine::detail::ScalarFormatter<T>::Read(reader));
    }
};

template <class T>
class ObservableListFormatter final : public engine::IObjectIntoFormatter<ObservableList<T>> {
public:
    using List = ObservableList<T>;

    void Serialize(engine::MessagePackWriter& writer, const List& value,
                   const engine::MessagePackSerializerOptions& options) const override {
        const auto& f = options.Resolver().template GetFormatterWithVerify<T>();
        writer.WriteArrayHeader(static_cast<uint32_t>(value.size()));
        for (size_t i = 0; i < value.size(); ++i) {
            writer.ThrowIfCancellationRequested();
            engine::detail::SerializeWith(f, writer, value[i], options);
        }
    }
    // A new list has no listeners: its elements go in without announcing.
    List Deserialize(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options) const override {
        List list;
        if (reader.TryReadNil()) return list;
        const auto& f = options.Resolver().template GetFormatterWithVerify<T>();
        const int32_t n = reader.ReadArrayHeader();
        list.reserve(static_cast<size_t>(n));
        engine::MessagePackReader::DepthScope depth(reader);
        for (int32_t i = 0; i < n; ++i) list.push_back(f.Deserialize(reader, options));
        return list;
    }
    // Trims the surplus with one RemoveRange, then assigns or appends each stored element, reading
    // it into the current one (records filled in place keep their identity).
    void DeserializeInto(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options,
                         List& target) const override {
        if (reader.TryReadNil()) {
            target.Clear();
            return;
        }
        const int32_t n = reader.ReadArrayHeader();
        engine::MessagePackReader::DepthScope depth(reader);
        const auto& f = options.Resolver().template GetFormatterWithVerify<T>();
        if (target.Count() > n) target.RemoveRange(n, target.Count() - n);
        for (int32_t i = 0; i < n; ++i) {
            const bool present = i < target.Count();
            T current = present ? target[static_cast<size_t>(i)] : T{};
            f.DeserializeInto(reader, options, current);
            if (present)
                target.SetItem(i, std::move(current));
            else
                target.Add(std::move(current));
        }
    }
};

template <class K, class V>
class ObservableDictFormatter final : public engine::IObjectIntoFormatter<ObservableDictionary<K, V>> {
public:
    using Dict = ObservableDictionary<K, V>;

    void Serialize(engine::MessagePackWriter& writer, const Dict& value,
                   const engine::MessagePackSerializerOptions& options) const override {
        const auto& kf = options.Resolver().template GetFormatterWithVerify<K>();
        const auto& vf = options.Resolver().template GetFormatterWithVerify<V>();
        writer.WriteMapHeader(static_cast<uint32_t>(value.Count()));
        if constexpr (kRecordValues) {
            // Records are written a few entries behind a walk that asks the cache for them.
            auto ahead = value.begin();
            for (int k = 0; k < kPrefetchDistance && ahead != value.end(); ++k) PrefetchRecord((*ahead++).second.get());
            for (const auto& kv : value) {
                if (ahead != value.end()) PrefetchRecord((*ahead++).second.get());
                writer.ThrowIfCancellationRequested();
                engine::detail::SerializeWith(kf, writer, kv.first, options);
                engine::detail::SerializeWith(vf, writer, kv.second, options);
            }
        } else {
            for (const auto& kv : value) {
                writer.ThrowIfCancellationRequested();
                engine::detail::SerializeWith(kf, writer, kv.first, options);
                engine::detail::SerializeWith(vf, writer, kv.second, options);
            }
        }
    }
    // A repeated key fails.
    Dict Deserialize(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options) const override {
        if (reader.TryReadNil()) return Dict();
        const auto& kf = options.Resolver().template GetFormatterWithVerify<K>();
        const auto& vf = options.Resolver().template GetFormatterWithVerify<V>();
        const int32_t n = reader.ReadMapHeader();  // at most one pair per two bytes left
        Dict dict(n);                               // room for every pair: no growth while reading
        engine::MessagePackReader::DepthScope depth(reader);
        for (int32_t i = 0; i < n; ++i) {
            K k = kf.Deserialize(reader, options);
            V v = vf.Deserialize(reader, options);
            dict.Add(std::move(k), std::move(v));
        }
        return dict;
    }
    // Reads every pair first (each value into the one its key holds now; a repeated key: the later
    // value wins), then clears the dictionary and assigns the pairs in first-occurrence order. A
    // failure while reading leaves the keys as they were. The scratch map comes from a pool and
    // goes back empty, so a read allocates nothing once the pool has its maps; a nested read of
    // the same dictionary type takes a scratch map of its own.
    void DeserializeInto(engine::MessagePackReader& reader, const engine::MessagePackSerializerOptions& options,
                         Dict& target) const override {
        if (reader.TryReadNil()) {
            target.Clear();
            return;
        }
        const int32_t n = reader.ReadMapHeader();
        engine::MessagePackReader::DepthScope depth(reader);
        const auto& kf = options.Resolver().template GetFormatterWithVerify<K>();
        const auto& vf = options.Resolver().template GetFormatterWithVerify<V>();
        const Scratch scratch(n);
        Map& pairs = *scratch.map;
        for (int32_t i = 0; i < n; ++i) {
            K k = kf.Deserialize(reader, options);
            const V* found = target.Find(k);
            V current = found ? *found : V{};
            vf.DeserializeInto(reader, options, current);
            pairs.Set(std::move(k), std::move(current));
        }
        target.Clear();
        target.EnsureCapacity(pairs.Count());  // the pairs go in without growing the table
        for (auto& kv : pairs) target.SetItem(kv.first, std::move(kv.second));
    }

private:
    using Map = engine::Dictionary<K, V>;

    template <class T>
    struct IsShared : std::false_type {};
    template <class T>
    struct IsShared<std::shared_ptr<T>> : std::true_type {};
    static constexpr bool kRecordValues = IsShared<V>::value;
    static constexpr int kPrefetchDistance = 4;
    // A record and the bytes after it, where the fields it holds by pointer were allocated when
    // it was built or read (in order). Only a hint: no address is read.
    template <class T>
    static void PrefetchRecord(const T* record) {
        if (!record) return;
        const auto address = reinterpret_cast<std::uintptr_t>(record);
        for (size_t at = 0; at < kRecordSpan; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(address + at));
    }
    static constexpr size_t kRecordSpan = 512;

    // Scratch maps per calling thread, pooled by size class: a class holds maps made for its
    // largest count, so one never grows and emptying it costs in proportion to that count. Reads
    // of more pairs than the last class make a map of their own.
    static constexpr int32_t kClassLimits[] = {8, 64, 512, 4096};
    static constexpr int kClasses = 4;
    static int ClassOf(int32_t count) noexcept {
        int c = 0;
        while (c < kClasses && count > kClassLimits[c]) ++c;
        return c;
    }
    using Pools = std::vector<std::unique_ptr<Map>>[kClasses];
    static Pools& ThreadPools() {
        thread_local Pools pools;
        return pools;
    }

    struct Scratch {
        std::unique_ptr<Map> map;
        int sizeClass;
        explicit Scratch(int32_t count) : sizeClass(ClassOf(count)) {
            if (sizeClass == kClasses) {
                map = std::make_unique<Map>(count);
                return;
            }
            auto& free = ThreadPools()[sizeClass];
            if (free.empty()) {
                map = std::make_unique<Map>(kClassLimits[sizeClass]);
            } else {
                map = std::move(free.back());
                free.pop_back();
            }
        }
        ~Scratch() {
            if (sizeClass == kClasses) return;
            map->Clear();
            try {
                ThreadPools()[sizeClass].push_back(std::move(map));
            } catch (...) {  // out of memory: the map is simply freed
            }
        }
        Scratch(const Scratch&) = delete;
        Scratch& operator=(const Scratch&) = delete;
    };
};

}  // namespace Vantor::Observables::Runtime::Extensions::MsgPack
