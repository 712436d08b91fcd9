#include "game/homeland/ElementOperateBatcher.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_set>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include "game/app/EventRequestFactory.h"
#include "game/app/RequestSender.h"

// --- merger registry ----------------------------------------------------------------------------

std::map<public_::ElementOperate, std::shared_ptr<IElementOperateMerger>>& ElementOperateMergerRegistry::Table() {
    static std::map<public_::ElementOperate, std::shared_ptr<IElementOperateMerger>> table{
        {public_::ElementOperateCropUpdate, std::make_shared<CropUpdateMerger>()}};
    return table;
}

void ElementOperateMergerRegistry::Register(public_::ElementOperate behaviour, std::shared_ptr<IElementOperateMerger> merger) {
    ++generation_;
    if (merger)
        Table()[behaviour] = std::move(merger);
    else
        Table().erase(behaviour);
}

void ElementOperateMergerRegistry::Unregister(public_::ElementOperate behaviour) {
    ++generation_;
    Table().erase(behaviour);
}

bool ElementOperateMergerRegistry::TryGetMerger(public_::ElementOperate behaviour, IElementOperateMerger*& merger) {
    auto& table = Table();
    auto it = table.find(behaviour);
    merger = it == table.end() ? nullptr : it->second.get();
    return merger != nullptr;
}

// --- crop update merger -------------------------------------------------------------------------

void CropUpdateMerger::SumInto(google::protobuf::Map<int32_t, int64_t>& target,
                               const google::protobuf::Map<int32_t, int64_t>& source) {
    // Sums wrap as the wire's two's complement does, without signed overflow.
    for (const auto& [k, v] : source) target[k] = static_cast<int64_t>(static_cast<uint64_t>(target[k]) + static_cast<uint64_t>(v));
}

void CropUpdateMerger::SumInto(google::protobuf::Map<int32_t, int32_t>& target,
                               const google::protobuf::Map<int32_t, int32_t>& source) {
    for (const auto& [k, v] : source) target[k] = static_cast<int32_t>(static_cast<uint32_t>(target[k]) + static_cast<uint32_t>(v));
}

namespace {
using google::protobuf::internal::WireFormatLite;
// Varint sizes, the one-byte case first (most ids, states and counts).
[[gnu::always_inline]] inline size_t VSize(uint64_t v) {
    return v < 0x80 ? 1 : google::protobuf::io::CodedOutputStream::VarintSize64(v);
}
// Negative: 10 bytes.
[[gnu::always_inline]] inline size_t I32Size(int32_t v) { return VSize(static_cast<uint64_t>(static_cast<int64_t>(v))); }
[[gnu::always_inline]] inline size_t I64Size(int64_t v) { return VSize(static_cast<uint64_t>(v)); }
[[gnu::always_inline]] inline size_t Framed(size_t body) { return 1 + VSize(body) + body; }
// One encoded entry of a map field (tag, length, key field, value field); map entries always
// carry both fields.
size_t InfoEntrySize(int32_t id, const request::OperateElementInfo& info) {
    return Framed(1 + I32Size(id) + Framed(info.ByteSizeLong()));
}
size_t CountEntrySize(int32_t key, int64_t value) {
    return Framed(1 + I32Size(key) + 1 + I64Size(value));
}
size_t Int32Entry(int32_t key, int32_t value) {
    return Framed(1 + I32Size(key) + 1 + I32Size(value));
}
}  // namespace

bool CropUpdateMerger::TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                               const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder) {
    return TryFold(previous, previousOrder, next, nextOrder, nullptr);
}

bool CropUpdateMerger::TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                               const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder,
                               int64_t* sizeDelta) {
    if (previous.behavior() != next.behavior() || previous.operatefromid() != next.operatefromid() || next.isfill())
        return false;
    const auto& prevMap = previous.operatemap();
    for (const auto& [id, info] : next.operatemap()) {
        auto found = prevMap.find(id);
        if (found != prevMap.end() && found->second.state() != info.state()) return false;
    }
    int64_t delta = 0;
    auto& target = *previous.mutable_operatemap();
    auto fold = [&](int32_t id, const request::OperateElementInfo& info) {
        auto found = target.find(id);
        if (found == target.end()) {
            target[id] = info;
            previousOrder.push_back(id);
            if (sizeDelta) delta += static_cast<int64_t>(InfoEntrySize(id, info));
            return;
        }
        auto& prev = found->second;
        if (sizeDelta) delta -= static_cast<int64_t>(InfoEntrySize(id, prev));
        SumInto(*prev.mutable_investmap(), info.investmap());
        SumInto(*prev.mutable_influencemap(), info.influencemap());
        SumInto(*prev.mutable_outputmap(), info.outputmap());
        prev.set_afterstate(info.afterstate());
        if (sizeDelta) delta += static_cast<int64_t>(InfoEntrySize(id, prev));
    };
    // The next request's own order first, then any id its order missed (key order).
    std::unordered_set<int32_t> done;  // an order may name an id twice: it is folded once
    for (int32_t id : nextOrder) {
        auto it = next.operatemap().find(id);
        if (it == next.operatemap().end()) continue;
        if (nextOrder.size() > 1 && !done.insert(id).second) continue;
        fold(id, it->second);
    }
    if (nextOrder.size() != static_cast<size_t>(next.operatemap_size())) {
        std::vector<int32_t> given = nextOrder, rest;
        std::sort(given.begin(), given.end());
        for (const auto& [id, info] : next.operatemap())
            if (!std::binary_search(given.begin(), given.end(), id)) rest.push_back(id);
        std::sort(rest.begin(), rest.end());
        for (int32_t id : rest) fold(id, next.operatemap().at(id));
    }
    auto& outputs = *previous.mutable_outputmap();
    for (const auto& [key, value] : next.outputmap()) {
        auto found = outputs.find(key);
        if (found == outputs.end()) {
            outputs[key] = value;
            if (sizeDelta) delta += static_cast<int64_t>(CountEntrySize(key, value));
            continue;
        }
        if (sizeDelta) delta -= static_cast<int64_t>(CountEntrySize(key, found->second));
        found->second += value;
        if (sizeDelta) delta += static_cast<int64_t>(CountEntrySize(key, found->second));
    }
    if (sizeDelta) *sizeDelta = delta;
    return true;
}

// --- pending crop update ------------------------------------------------------------------------

namespace {
template <class V>
using Counts = std::vector<std::pair<int32_t, V>>;  // by key

template <class V>
V Sum(V a, V b) {  // wraps as the protobuf path's addition would on two's complement
    using U = std::make_unsigned_t<V>;
    return static_cast<V>(static_cast<U>(a) + static_cast<U>(b));
}

template <class V, class Map>
void AssignCounts(Counts<V>& counts, const Map& map) {
    counts.clear();
    if (map.empty()) return;
    if (map.size() == 1) {
        const auto& [k, v] = *map.begin();
        counts.emplace_back(k, v);
        return;
    }
    for (const auto& [k, v] : map) counts.emplace_back(k, v);
    std::sort(counts.begin(), counts.end());
}

// As AssignCounts; gives the encoded size of the entries, `entrySize(key, value)` each.
template <class V, class Map, class Size>
size_t AssignCounts(Counts<V>& counts, const Map& map, Size&& entrySize) {
    counts.clear();
    if (map.empty()) return 0;
    size_t n = 0;
    if (map.size() == 1) {
        const auto& [k, v] = *map.begin();
        counts.emplace_back(k, v);
        return entrySize(k, v);
    }
    for (const auto& [k, v] : map) counts.emplace_back(k, v), n += entrySize(k, v);
    std::sort(counts.begin(), counts.end());
    return n;
}

template <class V, class Map>
void AddCounts(Counts<V>& counts, const Map& map) {
    if (map.empty()) return;
    for (const auto& [k, v] : map) {
        auto it = std::lower_bound(counts.begin(), counts.end(), k, [](const auto& e, int32_t key) { return e.first < key; });
        if (it != counts.end() && it->first == k)
            it->second = Sum<V>(it->second, v);
        else
            counts.insert(it, {k, v});
    }
}

size_t Int32Field(int32_t v) { return v ? 1 + I32Size(v) : 0; }
size_t Int64Field(int64_t v) { return v ? 1 + I64Size(v) : 0; }
// Writes into bytes already sized for the entry (its tracked size).
struct Out {
    char* p;
    void push_back(char c) { *p++ = c; }
};
void PutVarint(Out& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
// Fields below 16 only: their tags are one byte.
void PutTag(Out& out, int field, int wireType) { out.push_back(static_cast<char>(field << 3 | wireType)); }
void PutInt(Out& out, int field, int64_t v) {  // int32 and enum values sign-extend as int64
    if (!v) return;
    PutTag(out, field, 0);
    PutVarint(out, static_cast<uint64_t>(v));
}
template <class V>
void PutCounts(Out& out, int field, const Counts<V>& counts) {
    for (const auto& [k, v] : counts) {
        PutTag(out, field, 2);
        PutVarint(out, 2 + I32Size(k) + I64Size(static_cast<int64_t>(v)));
        PutTag(out, 1, 0);
        PutVarint(out, static_cast<uint64_t>(static_cast<int64_t>(k)));
        PutTag(out, 2, 0);
        PutVarint(out, static_cast<uint64_t>(static_cast<int64_t>(v)));
    }
}

// Pointer-style varint writing and reading for the raw elements' hot path.
[[gnu::always_inline]] inline char* WriteVarint(char* p, uint64_t v) {
    if (v < 0x80) {  // most states, keys and counts
        *p = static_cast<char>(v);
        return p + 1;
    }
    if (v < 0x4000) {  // most element ids
        p[0] = static_cast<char>(v | 0x80);
        p[1] = static_cast<char>(v >> 7);
        return p + 2;
    }
    while (v >= 0x80) {
        *p++ = static_cast<char>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<char>(v);
    return p;
}
[[gnu::always_inline]] inline char* WriteInt(char* p, char tag, int64_t v) {
    if (!v) return p;
    *p++ = tag;
    return WriteVarint(p, static_cast<uint64_t>(v));
}
[[gnu::always_inline]] inline char* WriteCount(char* p, char tag, int32_t k, int64_t v) {
    *p++ = tag;
    *p++ = static_cast<char>(2 + I32Size(k) + I64Size(v));
    *p++ = 0x08;
    p = WriteVarint(p, static_cast<uint64_t>(static_cast<int64_t>(k)));
    *p++ = 0x10;
    return WriteVarint(p, static_cast<uint64_t>(v));
}
uint64_t ReadVarint(const char*& p) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<uint8_t>(*p++);
        v |= static_cast<uint64_t>(b & 0x7f) << shift;
        if (b < 0x80) return v;
    }
}
}  // namespace

struct ElementOperateBatcher::PendingCrop {
    struct Info {
        int32_t eleId = 0, groupId = 0, skinId = 0, state = 0, slotIndex = 0, recipeId = 0, afterState = 0;
        int64_t recipeCnt = 0;
        std::vector<int32_t> occupant;
        Counts<int64_t> invest, output;
        Counts<int32_t> influence;

        // Measures while it copies (as Measure would after).
        void Assign(const request::OperateElementInfo& m, int32_t after) {
            eleId = m.eleid(), groupId = m.groupid(), skinId = m.skinid(), state = m.state();
            slotIndex = m.slotindex(), recipeId = m.recipeid(), afterState = after, recipeCnt = m.recipecnt();
            size_t n = Int32Field(eleId) + Int32Field(groupId) + Int32Field(skinId) + Int32Field(state) +
                       Int32Field(slotIndex) + Int32Field(recipeId) + Int64Field(recipeCnt) + Int32Field(afterState);
            if (m.occupant_size() > 0 || !occupant.empty()) {
                occupant.assign(m.occupant().begin(), m.occupant().end());
                if (!occupant.empty()) {
                    size_t data = 0;
                    for (int32_t o : occupant) data += I32Size(o);
                    n += 1 + VSize(data) + data;
                }
            }
            // Most entries carry one map of the three: the empty ones cost a check.
            const auto longs = [](int32_t k, int64_t v) { return CountEntrySize(k, v); };
            if (const auto& map = m.investmap(); !map.empty()) n += AssignCounts(invest, map, longs);
            else invest.clear();
            if (const auto& map = m.influencemap(); !map.empty())
                n += AssignCounts(influence, map, [](int32_t k, int32_t v) { return Int32Entry(k, v); });
            else influence.clear();
            if (const auto& map = m.outputmap(); !map.empty()) n += AssignCounts(output, map, longs);
            else output.clear();
            bodySize = n;
        }
        void Measure() { bodySize = BodySize(); }
        // As OperateElementInfo::ByteSizeLong of what Write gives.
        size_t BodySize() const {
            size_t n = Int32Field(eleId) + Int32Field(groupId) + Int32Field(skinId) + Int32Field(state) +
                       Int32Field(slotIndex) + Int32Field(recipeId) + Int64Field(recipeCnt) + Int32Field(afterState);
            for (const auto& [k, v] : invest) n += CountEntrySize(k, v);
            for (const auto& [k, v] : output) n += CountEntrySize(k, v);
            for (const auto& [k, v] : influence) n += Int32Entry(k, v);
            if (!occupant.empty()) {
                size_t data = 0;
                for (int32_t o : occupant) data += I32Size(o);
                n += 1 + VSize(data) + data;
            }
            return n;
        }
        // With the body size of the last Measure.
        size_t EntrySize(int32_t id) const { return Framed(1 + I32Size(id) + Framed(bodySize)); }
        size_t bodySize = 0;
        // The deterministic encoding of Write's message: fields by number, map keys sorted.
        void Encode(Out& out) const {
            PutInt(out, 1, eleId);
            PutInt(out, 2, groupId);
            if (!invest.empty()) PutCounts(out, 3, invest);
            if (!influence.empty()) PutCounts(out, 4, influence);
            if (!output.empty()) PutCounts(out, 5, output);
            PutInt(out, 6, skinId);
            PutInt(out, 7, state);
            if (!occupant.empty()) {
                size_t data = 0;
                for (int32_t o : occupant) data += I32Size(o);
                PutTag(out, 8, 2);
                PutVarint(out, data);
                for (int32_t o : occupant) PutVarint(out, static_cast<uint64_t>(static_cast<int64_t>(o)));
            }
            PutInt(out, 9, slotIndex);
            PutInt(out, 10, recipeId);
            PutInt(out, 11, recipeCnt);
            PutInt(out, 12, afterState);
        }
        void Write(request::OperateElementInfo& m) const {
            m.set_eleid(eleId), m.set_groupid(groupId), m.set_skinid(skinId), m.set_state(state);
            m.set_slotindex(slotIndex), m.set_recipeid(recipeId), m.set_recipecnt(recipeCnt), m.set_afterstate(afterState);
            for (int32_t o : occupant) m.add_occupant(o);
            for (const auto& [k, v] : invest) (*m.mutable_investmap())[k] = v;
            for (const auto& [k, v] : influence) (*m.mutable_influencemap())[k] = v;
            for (const auto& [k, v] : output) (*m.mutable_outputmap())[k] = v;
        }
    };

    bool active = false;
    public_::ElementOperate behavior = public_::ElementOperate{};
    int32_t operateFromId = 0, landId = 0;
    bool isFill = false;
    std::vector<Info> infos;  // slots beyond `used` are spares, their capacity kept
    size_t used = 0;
    // Element id -> slot; trivially copyable, so an insertion is one memmove. A slot with kRaw
    // set names a raw element, else an Info. The slots are sorted by id, or from `tailAt` on
    // hold a second rising run of ids the first does not hold (a pass that started over), merged
    // into the first before anything but a one-element harvest reads them.
    struct Slot {
        int32_t first;
        uint32_t second;
        bool operator<(const Slot& o) const { return first < o.first || (first == o.first && second < o.second); }
    };
    static constexpr uint32_t kRaw = 0x80000000u;
    std::vector<Slot> index;
    size_t tailAt = 0;         // 0: no second run
    std::vector<Slot> merged;  // Normalize's, its capacity kept
    // An element added once and not folded into since, with at most one key in each map and no
    // occupants (a harvest): its map entry is written once, as the batch encodes it, into `raw`.
    // It becomes an Info when the same id is folded again.
    struct Raw {
        uint32_t at, size;  // of the whole map entry in `raw`
        uint32_t bodyAt;    // where the element's own fields begin, from `at`
        uint32_t unused;    // 16 bytes: the count of raws is a shift
    };
    std::vector<Raw> raws;
    std::vector<char> raw;  // beyond rawUsed, spare capacity
    size_t rawUsed = 0;
    // Every element is raw and index[i] names raws[i]: the elements' bytes are raw's first rawUsed.
    bool rawInOrder = false;
    Info spare;              // a raw element read back for Write
    Counts<int64_t> outputs;
    size_t body = 0;  // encoded size of the entry
    std::vector<std::pair<const request::OperateElementInfo*, size_t>> scratch;  // TryFold's, reused

    bool HasTail() const { return tailAt != 0; }
    // Merges the second run into the first.
    [[gnu::noinline]] void Normalize() {
        if (!HasTail()) return;
        merged.resize(index.size());
        const auto mid = index.begin() + static_cast<std::ptrdiff_t>(tailAt);
        std::merge(index.begin(), mid, mid, index.end(), merged.begin());
        index.swap(merged);
        tailAt = 0;
    }
    // The slot of `id` in [b, e), sorted, or null; an id outside the range costs no search.
    [[gnu::always_inline]] static Slot* Search(Slot* b, Slot* e, int32_t id) {
        if (b == e || id < b->first || id > (e - 1)->first) return nullptr;
        Slot* it = std::lower_bound(b, e, id, [](const Slot& s, int32_t key) { return s.first < key; });
        return it->first == id ? it : nullptr;
    }
    [[gnu::noinline]] bool InFirstRun(int32_t id) { return Search(index.data(), index.data() + tailAt, id) != nullptr; }
    // The element's slot in either run, or null.
    Slot* FindSlot(int32_t id) {
        Slot* const base = index.data();
        if (!HasTail()) return Search(base, base + index.size(), id);
        if (Slot* s = Search(base + tailAt, base + index.size(), id)) return s;
        return Search(base, base + tailAt, id);
    }
    // Without a second run.
    std::vector<Slot>::iterator Locate(int32_t id) {
        if (!index.empty() && index.back().first < id) return index.end();  // ids mostly come in rising
        return std::lower_bound(index.begin(), index.end(), id, [](const auto& e, int32_t key) { return e.first < key; });
    }
    // Reads back what PutRaw wrote.
    void ReadRaw(const Raw& r, Info& info) const {
        const char* p = raw.data() + r.at + r.bodyAt;
        const char* const end = raw.data() + r.at + r.size;
        info.eleId = info.groupId = info.skinId = info.state = info.slotIndex = info.recipeId = info.afterState = 0;
        info.recipeCnt = 0;
        info.occupant.clear(), info.invest.clear(), info.influence.clear(), info.output.clear();
        while (p < end) {
            const auto tag = static_cast<uint8_t>(*p++);
            if ((tag & 7) == 2) {  // one map entry: length, key, value
                ++p;
                ++p;
                const auto k = static_cast<int32_t>(ReadVarint(p));
                ++p;
                const auto v = static_cast<int64_t>(ReadVarint(p));
                if (tag >> 3 == 3) info.invest.emplace_back(k, v);
                else if (tag >> 3 == 4) info.influence.emplace_back(k, static_cast<int32_t>(v));
                else info.output.emplace_back(k, v);
                continue;
            }
            const uint64_t v = ReadVarint(p);
            switch (tag >> 3) {
                case 1: info.eleId = static_cast<int32_t>(v); break;
                case 2: info.groupId = static_cast<int32_t>(v); break;
                case 6: info.skinId = static_cast<int32_t>(v); break;
                case 7: info.state = static_cast<int32_t>(v); break;
                case 9: info.slotIndex = static_cast<int32_t>(v); break;
                case 10: info.recipeId = static_cast<int32_t>(v); break;
                case 11: info.recipeCnt = static_cast<int64_t>(v); break;
                default: info.afterState = static_cast<int32_t>(v); break;
            }
        }
        info.bodySize = r.size - r.bodyAt;
    }
    // The element's Info; a raw element is read back into one first.
    Info& Counted(Slot& s) {
        if (!(s.second & kRaw)) return infos[s.second];
        if (used == infos.size()) infos.emplace_back();
        Info& info = infos[used];
        ReadRaw(raws[s.second & ~kRaw], info);
        s.second = static_cast<uint32_t>(used++);
        rawInOrder = false;
        return info;
    }
    Info* Find(int32_t id) {
        auto it = Locate(id);
        return it != index.end() && it->first == id ? &Counted(*it) : nullptr;
    }
    size_t EntrySize(const Slot& s) const {
        return s.second & kRaw ? raws[s.second & ~kRaw].size : infos[s.second].EntrySize(s.first);
    }

    // Writes the element as a raw one and gives its entry size; 0, with nothing written, where
    // it has occupants or a map with more than one key.
    [[gnu::always_inline]] size_t PutRaw(int32_t id, const request::OperateElementInfo& m, int32_t after, uint32_t& slot) {
        if (m.occupant_size() > 0) return 0;
        const auto& influence = m.influencemap();
        const auto& invest = m.investmap();
        const auto& output = m.outputmap();
        if (influence.size() > 1 || invest.size() > 1 || output.size() > 1) return 0;
        // Room for the longest entry: the header (three tags, two lengths, the id), eight scalar
        // fields and three map entries.
        constexpr size_t kLongest = 3 + 2 * 2 + 10 + 8 * 11 + 3 * 24;
        if (rawUsed + kLongest > raw.size()) raw.resize(std::max(raw.size() * 2, rawUsed + 4 * kLongest));
        char* const at = raw.data() + rawUsed;
        if (influence.size() == 1 && invest.empty() && output.empty() && m.eleid() == id &&
            (m.groupid() | m.skinid() | m.slotindex() | m.recipeid()) == 0 && m.recipecnt() == 0) {
            // The usual harvest: the id (two bytes), its state, after-state and one influence
            // entry (one byte each): 20 bytes of fixed layout.
            const auto& [k, v] = *influence.begin();
            const auto u = static_cast<uint32_t>(id);
            const auto state = static_cast<uint32_t>(m.state());
            if (u - 0x80 < 0x4000 - 0x80 && static_cast<uint32_t>(k) < 0x80 && static_cast<uint32_t>(v) < 0x80 &&
                state - 1 < 0x7f && static_cast<uint32_t>(after) - 1 < 0x7f) {
                const char lo = static_cast<char>(u | 0x80), hi = static_cast<char>(u >> 7);
                const char bytes[20] = {0x1a, 18, 0x08, lo, hi, 0x12, 13, 0x08, lo, hi, 0x22, 4, 0x08,
                                        static_cast<char>(k), 0x10, static_cast<char>(v), 0x38,
                                        static_cast<char>(state), 0x60, static_cast<char>(after)};
                std::memcpy(at, bytes, sizeof bytes);
                slot = kRaw | static_cast<uint32_t>(raws.size());
                raws.push_back({static_cast<uint32_t>(rawUsed), 20, 7, 0});
                rawUsed += 20;
                return 20;
            }
        }
        const size_t idSize = I32Size(id);
        // The fields go where they are with one-byte lengths in the header, moved on if not.
        char* body = at + 5 + idSize;
        char* p = body;
        p = WriteInt(p, 0x08, m.eleid());
        p = WriteInt(p, 0x10, m.groupid());
        if (!invest.empty()) {
            const auto& [k, v] = *invest.begin();
            p = WriteCount(p, 0x1a, k, v);
        }
        if (!influence.empty()) {
            const auto& [k, v] = *influence.begin();
            p = WriteCount(p, 0x22, k, v);
        }
        if (!output.empty()) {
            const auto& [k, v] = *output.begin();
            p = WriteCount(p, 0x2a, k, v);
        }
        p = WriteInt(p, 0x30, m.skinid());
        p = WriteInt(p, 0x38, m.state());
        if ((m.slotindex() | m.recipeid() | m.recipecnt()) != 0) {  // crafting fields, unset in a harvest
            p = WriteInt(p, 0x48, m.slotindex());
            p = WriteInt(p, 0x50, m.recipeid());
            p = WriteInt(p, 0x58, m.recipecnt());
        }
        p = WriteInt(p, 0x60, after);
        const auto n = std::min(static_cast<size_t>(p - body), kLongest);  // never more; the bound tells the compiler
        const size_t value = 2 + idSize + VSize(n) + n;
        if (const size_t shift = VSize(n) - 1 + VSize(value) - 1) {
            std::memmove(body + shift, body, n);
            body += shift;
        }
        char* q = at;
        *q++ = 0x1a;
        q = WriteVarint(q, value);
        *q++ = 0x08;
        q = WriteVarint(q, static_cast<uint64_t>(static_cast<int64_t>(id)));
        *q++ = 0x12;
        WriteVarint(q, n);
        const auto size = static_cast<size_t>(body + n - at);
        slot = kRaw | static_cast<uint32_t>(raws.size());
        raws.push_back({static_cast<uint32_t>(rawUsed), static_cast<uint32_t>(size), static_cast<uint32_t>(body - at), 0});
        rawUsed += size;
        return size;
    }
    // `at`: Locate(id), id not held.
    Info& InsertAt(std::vector<Slot>::iterator at, int32_t id) {
        if (used == infos.size()) infos.emplace_back();
        const auto slot = static_cast<uint32_t>(used++);
        index.insert(at, {id, slot});
        rawInOrder = false;
        return infos[slot];
    }

    // A new element of the entry, or one folded into the element held. Without a second run.
    void AddNew(std::vector<Slot>::iterator at, int32_t id, const request::OperateElementInfo& m, int32_t after,
                std::vector<int32_t>& order) {
        order.push_back(id);
        uint32_t slot = 0;
        rawInOrder = false;
        if (const size_t size = PutRaw(id, m, after, slot)) {
            index.insert(at, {id, slot});
            body += size;
            return;
        }
        Info& added = InsertAt(at, id);
        added.Assign(m, after);
        body += added.EntrySize(id);
    }
    void FoldInto(Info& prev, int32_t id, const request::OperateElementInfo& m, int32_t after) {
        body -= prev.EntrySize(id);
        AddCounts(prev.invest, m.investmap());
        AddCounts(prev.influence, m.influencemap());
        AddCounts(prev.output, m.outputmap());
        prev.afterState = after;
        prev.Measure();
        body += prev.EntrySize(id);
    }
    template <class Map>
    [[gnu::always_inline]] void FoldOutputs(const Map& more) {
        for (const auto& [k, v] : more) {
            auto it = outputs.begin();
            while (it != outputs.end() && it->first < k) ++it;  // a handful of keys
            if (it != outputs.end() && it->first == k) {
                const int64_t sum = Sum<int64_t>(it->second, v);
                if (I64Size(sum) != I64Size(it->second)) body = body - CountEntrySize(k, it->second) + CountEntrySize(k, sum);
                it->second = sum;
            } else {
                outputs.insert(it, {k, v});
                body += CountEntrySize(k, v);
            }
        }
    }
    [[gnu::always_inline]] void FoldOutputsOf(const request::ElementOperateReq& r, const CropCompletion* c) {
        if (c && c->outputs)
            FoldOutputs(*c->outputs);
        else if (!r.outputmap().empty())
            FoldOutputs(r.outputmap());
    }

    // The afterState an entry gets: the completion's where it names the element.
    static int32_t AfterState(int32_t id, const request::OperateElementInfo& m, const CropCompletion* c) {
        if (!c || !c->afterStates) return m.afterstate();
        const auto& states = *c->afterStates;
        auto it = std::lower_bound(states.begin(), states.end(), id, [](const auto& e, int32_t key) { return e.first < key; });
        return it != states.end() && it->first == id ? it->second : m.afterstate();
    }
    void Start(const request::ElementOperateReq& r, const CropCompletion* c = nullptr) {
        active = true;
        behavior = r.behavior(), operateFromId = r.operatefromid(), landId = r.landid(), isFill = r.isfill();
        used = 0;
        index.clear();
        tailAt = 0;
        raws.clear();
        rawUsed = 0;
        auto add = [&](int32_t id, const request::OperateElementInfo& info, int32_t after) {
            uint32_t slot = 0;
            if (PutRaw(id, info, after, slot) == 0) {
                if (used == infos.size()) infos.emplace_back();
                infos[used].Assign(info, after);
                slot = static_cast<uint32_t>(used++);
            }
            index.push_back({id, slot});
        };
        if (c && c->entries)
            for (const auto& e : *c->entries) add(e.id, *e.info, e.afterState);
        else
            for (const auto& [id, info] : r.operatemap()) add(id, info, AfterState(id, info, c));
        std::sort(index.begin(), index.end());
        rawInOrder = index.size() == raws.size();
        for (size_t i = 0; rawInOrder && i < index.size(); ++i) rawInOrder = index[i].second == (kRaw | static_cast<uint32_t>(i));
        if (c && c->outputs)
            outputs.assign(c->outputs->begin(), c->outputs->end());
        else
            AssignCounts(outputs, r.outputmap());
        body = (behavior ? 1 + WireFormatLite::EnumSize(behavior) : 0) + Int32Field(operateFromId) + Int32Field(landId) +
               (isFill ? 2 : 0);
        for (const auto& s : index) body += EntrySize(s);
        for (const auto& [k, v] : outputs) body += CountEntrySize(k, v);
    }

    // The pending entry can take `next` in: same behaviour and actor, and not a fill.
    bool Takes(const request::ElementOperateReq& next) const {
        return active && behavior == next.behavior() && operateFromId == next.operatefromid() && !next.isfill();
    }
    // CropUpdateMerger::TryFold over the plain counts.
    // `exact`: nextOrder names each id of next's map once.
    bool TryFold(const request::ElementOperateReq& next, std::vector<int32_t>& order, const std::vector<int32_t>& nextOrder,
                 const CropCompletion* c = nullptr, bool exact = false) {
        if (!Takes(next)) return false;
        Normalize();
        for (const auto& [id, info] : next.operatemap()) {
            const Info* found = Find(id);
            if (found && found->state != info.state()) return false;
        }
        auto fold = [&](int32_t id, const request::OperateElementInfo& m, Info* prev) {
            if (prev)
                FoldInto(*prev, id, m, AfterState(id, m, c));
            else
                AddNew(Locate(id), id, m, AfterState(id, m, c), order);
        };
        const auto& map = next.operatemap();
        if (exact) {
            // Each id of the map once: one look-up per id, the state check beside it.
            scratch.clear();
            for (int32_t id : nextOrder) {
                auto it = map.find(id);
                if (it == map.end()) return TryFold(next, order, nextOrder, c, false);
                const Info* prev = Find(id);
                if (prev && prev->state != it->second.state()) return false;
                scratch.emplace_back(&it->second, prev ? static_cast<size_t>(prev - infos.data()) : SIZE_MAX);
            }
            for (size_t i = 0; i < nextOrder.size(); ++i) {
                const auto [m, slot] = scratch[i];  // slots stay valid while infos grow
                fold(nextOrder[i], *m, slot == SIZE_MAX ? nullptr : &infos[slot]);
            }
        } else {
            for (const auto& [id, info] : map) {
                const Info* found = Find(id);
                if (found && found->state != info.state()) return false;
            }
            for (size_t i = 0; i < nextOrder.size(); ++i) {  // an order may name an id twice: it is folded once
                const int32_t id = nextOrder[i];
                auto it = map.find(id);
                if (it == map.end()) continue;
                if (std::find(nextOrder.begin(), nextOrder.begin() + static_cast<std::ptrdiff_t>(i), id) !=
                    nextOrder.begin() + static_cast<std::ptrdiff_t>(i))
                    continue;
                fold(id, it->second, Find(id));
            }
            if (nextOrder.size() != static_cast<size_t>(map.size())) {  // ids the order missed, by key
                std::vector<int32_t> given = nextOrder, rest;
                std::sort(given.begin(), given.end());
                for (const auto& [id, info] : map)
                    if (!std::binary_search(given.begin(), given.end(), id)) rest.push_back(id);
                std::sort(rest.begin(), rest.end());
                for (int32_t id : rest) fold(id, map.at(id), Find(id));
            }
        }
        FoldOutputsOf(next, c);
        return true;
    }

    // Appends a one-element harvest as a raw element; false, with nothing changed, where it
    // cannot be raw. Its own calls inlined: the usual harvest's whole write.
    [[gnu::flatten]] bool AppendNext(const CropEntry& e, std::vector<int32_t>& order) {
        uint32_t slot = 0;
        const size_t size = PutRaw(e.id, *e.info, e.afterState, slot);  // raws keep the runs' order
        if (size == 0) return false;
        order.push_back(e.id);
        index.push_back({e.id, slot});
        body += size;
        return true;
    }
    // A one-element harvest that is not the next element of the last run: folded into the element
    // held, the first of a second run, or added in order.
    [[gnu::noinline]] bool FoldOne(const CropEntry& e, std::vector<int32_t>& order) {
        if (Slot* held = FindSlot(e.id)) {
            Info& prev = Counted(*held);
            if (prev.state != e.info->state()) return false;
            FoldInto(prev, e.id, *e.info, e.afterState);
            return true;
        }
        if (!HasTail() && !index.empty() && index.back().first > e.id) {  // a pass that started over
            uint32_t slot = 0;
            if (const size_t size = PutRaw(e.id, *e.info, e.afterState, slot)) {
                tailAt = index.size();
                rawInOrder = false;  // raws keep the runs' order, no longer the index's
                order.push_back(e.id);
                index.push_back({e.id, slot});
                body += size;
                return true;
            }
        }
        Normalize();
        AddNew(Locate(e.id), e.id, *e.info, e.afterState, order);
        return true;
    }

    // A one-element harvest folded into the entry: appended as the next element of the last run,
    // or folded into the element held, or placed in order.
    [[gnu::always_inline]] bool FoldHarvest(const CropEntry& e, std::vector<int32_t>& order) {
        if (!(index.empty() || index.back().first < e.id) || (HasTail() && InFirstRun(e.id)) || !AppendNext(e, order))
            return FoldOne(e, order);
        return true;
    }
    // TryFold of a completion with its entries resolved.
    [[gnu::always_inline]] bool FoldEntries(const request::ElementOperateReq& next, std::vector<int32_t>& order, const CropCompletion& c) {
        if (!Takes(next)) return false;
        const auto& entries = *c.entries;
        if (entries.size() == 1) {  // the usual harvest: one look-up
            if (!FoldHarvest(entries[0], order)) return false;
        } else {
            Normalize();
            for (const auto& e : entries)
                if (const Info* prev = Find(e.id); prev && prev->state != e.info->state()) return false;
            for (const auto& e : entries) {
                auto at = Locate(e.id);
                if (at != index.end() && at->first == e.id)
                    FoldInto(Counted(*at), e.id, *e.info, e.afterState);
                else
                    AddNew(at, e.id, *e.info, e.afterState, order);
            }
        }
        FoldOutputsOf(next, &c);
        return true;
    }

    // A pass that started over, every element raw and in raw's order, its second run wholly
    // below the first: the batch holds the second run's bytes, then the first's.
    bool PassStartedOver() const {
        if (!HasTail() || used != 0 || raws.size() != index.size() || !(index.back().first < index.front().first))
            return false;
        for (size_t i = 0; i < index.size(); ++i)
            if (index[i].second != (kRaw | static_cast<uint32_t>(i))) return false;
        return true;
    }
    // Appends the entry as one element of ElementOperateBatchReq.batchList, as the batch's
    // deterministic encoding would write it. Where a pass started over its runs stay unmerged
    // (the batch leaves with it).
    void EncodeFramed(Out& out) {
        const bool startedOver = PassStartedOver();
        if (!startedOver) Normalize();
        PutTag(out, 1, 2);
        PutVarint(out, body);
        PutInt(out, 1, behavior);
        PutInt(out, 2, operateFromId);
        // Raw elements that lie in `raw` one after the other, as they mostly do, are copied at once;
        // all of it while every element is raw and in order.
        size_t runAt = 0, runSize = rawInOrder ? rawUsed : 0;
        if (startedOver) {
            runAt = raws[tailAt].at;
            runSize = rawUsed - runAt;
        }
        const size_t walked = rawInOrder || startedOver ? 0 : index.size();
        auto copyRun = [&] {
            std::memcpy(out.p, raw.data() + runAt, runSize);
            out.p += runSize;
            runSize = 0;
        };
        for (size_t i = 0; i < walked; ++i) {
            const auto [id, slot] = index[i];
            if (slot & kRaw) {
                const Raw& r = raws[slot & ~kRaw];
                if (runSize > 0 && runAt + runSize != r.at) copyRun();
                if (runSize == 0) runAt = r.at;
                runSize += r.size;
                continue;
            }
            if (runSize > 0) copyRun();
            const Info& info = infos[slot];
            const size_t infoBody = info.bodySize;
            PutTag(out, 3, 2);
            PutVarint(out, 1 + I32Size(id) + Framed(infoBody));
            PutTag(out, 1, 0);
            PutVarint(out, static_cast<uint64_t>(static_cast<int64_t>(id)));
            PutTag(out, 2, 2);
            PutVarint(out, infoBody);
            info.Encode(out);
        }
        if (runSize > 0) copyRun();
        if (startedOver) {  // the first run
            runAt = 0;
            runSize = raws[tailAt].at;
            copyRun();
        }
        PutInt(out, 4, landId);
        PutCounts(out, 5, outputs);
        if (isFill) {
            PutTag(out, 6, 0);
            out.push_back(1);
        }
    }

    void Write(request::ElementOperateReq& r) {
        Normalize();
        r.set_behavior(behavior), r.set_operatefromid(operateFromId), r.set_landid(landId), r.set_isfill(isFill);
        auto& map = *r.mutable_operatemap();
        for (const auto& [id, slot] : index) {
            if (slot & kRaw) {
                ReadRaw(raws[slot & ~kRaw], spare);
                spare.Write(map[id]);
            } else {
                infos[slot].Write(map[id]);
            }
        }
        for (const auto& [k, v] : outputs) (*r.mutable_outputmap())[k] = v;
    }
};

// --- batcher ------------------------------------------------------------------------------------

namespace {
constexpr size_t kArenaBlock = 64 * 1024;
}

ElementOperateBatcher::ElementOperateBatcher(Sink sink)
    : sink_(std::move(sink)),
      block_(std::make_unique<char[]>(kArenaBlock)),
      arena_(std::make_unique<google::protobuf::Arena>(block_.get(), kArenaBlock)),
      batch_(google::protobuf::Arena::CreateMessage<request::ElementOperateBatchReq>(arena_.get())),
      pending_(std::make_unique<PendingCrop>()) {}

ElementOperateBatcher::~ElementOperateBatcher() = default;

const request::ElementOperateBatchReq& ElementOperateBatcher::Batch() const {
    if (!pending_->active) return *batch_;
    if (!view_) view_ = std::make_unique<request::ElementOperateBatchReq>();
    view_->CopyFrom(*batch_);
    pending_->Write(*view_->add_batchlist());
    return *view_;
}

void ElementOperateBatcher::Settle() {
    if (!pending_->active) return;
    pending_->Write(*batch_->add_batchlist());
    pending_->active = false;
}

void ElementOperateBatcher::ResetBatch() {
    if (batch_->batchlist_size() > 0) {  // else nothing was put on the arena since its last reset
        batch_ = nullptr;
        arena_->Reset();
        batch_ = google::protobuf::Arena::CreateMessage<request::ElementOperateBatchReq>(arena_.get());
    }
    pending_->active = false;
    for (auto& order : orders_) {
        order.clear();
        spareOrders_.push_back(std::move(order));
    }
    orders_.clear();
    size_ = 0;
    lastBody_ = 0;
    lastFramed_ = 0;
}

std::string ElementOperateBatcher::Encode(const google::protobuf::MessageLite& message) {
    std::string bytes;
    message.ByteSizeLong();  // caches the sizes the encoder reads
    {
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream out(&stream);
        out.SetSerializationDeterministic(true);
        message.SerializeWithCachedSizes(&out);
    }
    return bytes;
}

void ElementOperateBatcher::Add(const request::ElementOperateReq& request, const std::vector<int32_t>& order) {
    IElementOperateMerger* merger = nullptr;
    const bool mergeable = ElementOperateMergerRegistry::TryGetMerger(request.behavior(), merger);
    auto* crop = mergeable ? dynamic_cast<CropUpdateMerger*>(merger) : nullptr;
    bool folded = false;
    if (crop && pending_->active) {
        // The entry's new size from what the fold changed, not a recount of the entry.
        folded = pending_->TryFold(request, orders_.back(), order);
        if (folded) LastEntryIs(pending_->body);
    } else if (mergeable) {
        Settle();
        if (batch_->batchlist_size() > 0) {
            folded = merger->TryFold(*batch_->mutable_batchlist(batch_->batchlist_size() - 1), orders_.back(), request, order);
            if (folded) LastEntryIs(batch_->batchlist(batch_->batchlist_size() - 1).ByteSizeLong());
        }
    }
    if (!folded) {
        BeginEntry(order);
        if (crop) {
            pending_->Start(request);
            LastEntryIs(pending_->body);
        } else {
            *batch_->add_batchlist() = request;
            LastEntryIs(request.ByteSizeLong());
        }
    }
    if (size_ > MaxBatchBytes || !mergeable) Flush();
}

void ElementOperateBatcher::BeginEntry(const std::vector<int32_t>& order) {
    Settle();
    std::vector<int32_t> kept;
    if (!spareOrders_.empty()) {
        kept = std::move(spareOrders_.back());
        spareOrders_.pop_back();
    }
    kept.assign(order.begin(), order.end());
    orders_.push_back(std::move(kept));
    lastBody_ = lastFramed_ = 0;  // the entry before stays counted
}

[[gnu::always_inline]] inline void ElementOperateBatcher::LastEntryIs(size_t body) {
    size_ -= lastFramed_;
    lastBody_ = body;
    lastFramed_ = Framed(lastBody_);
    size_ += lastFramed_;
}

void ElementOperateBatcher::Complete(const request::ElementOperateReq& request, const CropCompletion& completion,
                                    request::ElementOperateReq& out) {
    out.CopyFrom(request);
    if (completion.afterStates)
        for (const auto& [id, state] : *completion.afterStates) {
            auto it = out.mutable_operatemap()->find(id);
            if (it != out.mutable_operatemap()->end()) it->second.set_afterstate(state);
        }
    if (completion.entries)
        for (const auto& e : *completion.entries) {
            auto it = out.mutable_operatemap()->find(e.id);
            if (it != out.mutable_operatemap()->end()) it->second.set_afterstate(e.afterState);
        }
    if (completion.outputs) {
        auto& outputs = *out.mutable_outputmap();
        outputs.clear();
        for (const auto& [k, v] : *completion.outputs) outputs[k] = v;
    }
}

void ElementOperateBatcher::AddCompleted(const request::ElementOperateReq& request, const std::vector<int32_t>& order,
                                         const CropCompletion& completion) {
    // The pending plain entry takes it as it is; anything else goes through Add.
    if (request.behavior() != public_::ElementOperateCropUpdate || !CropMergerIsPlain() ||
        (!pending_->active && batch_->batchlist_size() > 0)) {
        if (!completed_) completed_ = std::make_unique<request::ElementOperateReq>();
        Complete(request, completion, *completed_);
        Add(*completed_, order);
        return;
    }
    bool folded = false;
    if (pending_->active && completion.entries) {
        folded = pending_->FoldEntries(request, orders_.back(), completion);
    } else if (pending_->active) {
        // A short order that names each id of the map once takes the fold's one-look-up path; the
        // fold still checks that each id is in the map.
        bool exact = order.size() == static_cast<size_t>(request.operatemap_size()) && order.size() <= 8;
        for (size_t i = 1; exact && i < order.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (order[j] == order[i]) exact = false;
        folded = pending_->TryFold(request, orders_.back(), order, &completion, exact);
    }
    if (!folded) {
        BeginEntry(order);
        pending_->Start(request, &completion);
    }
    LastEntryIs(pending_->body);
    if (size_ > MaxBatchBytes) Flush();
}

[[gnu::always_inline]] inline bool ElementOperateBatcher::CropMergerIsPlain() {
    if (cropMergerGeneration_ != ElementOperateMergerRegistry::Generation()) {
        IElementOperateMerger* merger = nullptr;
        cropMerger_ = ElementOperateMergerRegistry::TryGetMerger(public_::ElementOperateCropUpdate, merger) &&
                      dynamic_cast<CropUpdateMerger*>(merger);
        cropMergerGeneration_ = ElementOperateMergerRegistry::Generation();
    }
    return cropMerger_;
}

void ElementOperateBatcher::AddHarvest(const request::ElementOperateReq& request, const std::vector<int32_t>& order,
                                       const CropEntry& entry, const std::vector<std::pair<int32_t, int64_t>>& products) {
    PendingCrop& p = *pending_;
    if (request.behavior() == public_::ElementOperateCropUpdate && CropMergerIsPlain() && p.Takes(request) &&
        p.FoldHarvest(entry, orders_.back())) {
        p.FoldOutputs(products);
        LastEntryIs(p.body);
        if (size_ > MaxBatchBytes) Flush();
        return;
    }
    auto& entries = harvestEntries_;
    entries.assign(1, entry);
    auto& outputs = harvestOutputs_;  // by key, each once
    outputs.clear();
    AddCounts(outputs, products);
    CropCompletion completion;
    completion.outputs = &outputs;
    completion.entries = &entries;
    AddCompleted(request, order, completion);
}

void ElementOperateBatcher::Flush() {
    if (batch_->batchlist_size() == 0 && !pending_->active) return;
    std::string bytes;
    if (onFlush) {
        Settle();
        onFlush(*batch_);
    }
    if (batch_->batchlist_size() > 0) bytes = Encode(*batch_);
    if (pending_->active) {  // written straight from its counts
        const size_t at = bytes.size(), framed = Framed(pending_->body);
        bytes.resize(at + framed);
        Out out{bytes.data() + at};
        pending_->EncodeFramed(out);
        bytes.resize(static_cast<size_t>(out.p - bytes.data()));
    }
    ws_proto::Req req = EventRequestFactory::CreateFromBytes("element.operate.batch.v2", std::move(bytes));
    ResetBatch();
    if (sink_)
        sink_(std::move(req));
    else
        RequestSender::Instance().Enqueue(std::move(req));
}
