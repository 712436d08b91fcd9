#pragma once
// The pending "element.operate.batch.v2" batch of one dispatcher. A request whose behaviour has a
// merger is folded into the last pending one where the merger allows; any other request sends the
// whole batch at once, so the server sees the operations in the order they were made. A batch
// whose encoding passes 1023 bytes goes out with the request that made it pass.
//
// Element ids of each entry are kept in the order they were added beside the batch (a protobuf
// map keeps none); the batch itself is encoded deterministically (map keys sorted). A pending
// crop update is held as plain counts (a harvest's element as its encoded bytes, until the same
// id is folded again) and becomes a protobuf entry only when another entry follows it or the
// batch leaves.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "proto/game/request.pb.h"

namespace ws_proto {
class Req;
}

class IElementOperateMerger {
public:
    virtual ~IElementOperateMerger() = default;
    // True: `next` is folded into `previous` (and `previousOrder` extended); false: nothing changed.
    virtual bool TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                         const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder) = 0;
};

class ElementOperateMergerRegistry {
public:
    // Filled at start with one entry: CropUpdate -> CropUpdateMerger.
    static void Register(public_::ElementOperate behaviour, std::shared_ptr<IElementOperateMerger> merger);
    static void Unregister(public_::ElementOperate behaviour);
    static bool TryGetMerger(public_::ElementOperate behaviour, IElementOperateMerger*& merger);
    // Changes with every Register and Unregister (callers may keep what they looked up until then).
    static uint64_t Generation() { return generation_; }

private:
    static std::map<public_::ElementOperate, std::shared_ptr<IElementOperateMerger>>& Table();
    static inline uint64_t generation_ = 1;
};

class CropUpdateMerger final : public IElementOperateMerger {
public:
    bool TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                 const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder) override;
    // Also gives the change of previous's encoded size.
    bool TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                 const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder, int64_t* sizeDelta);
    static void SumInto(google::protobuf::Map<int32_t, int64_t>& target, const google::protobuf::Map<int32_t, int64_t>& source);
    static void SumInto(google::protobuf::Map<int32_t, int32_t>& target, const google::protobuf::Map<int32_t, int32_t>& source);
};

class ElementOperateBatcher {
public:
    static constexpr size_t MaxBatchBytes = 1023;
    using Sink = std::function<void(ws_proto::Req)>;

    // Sends through `sink`; without one through RequestSender::Instance().
    explicit ElementOperateBatcher(Sink sink = {});

    void Add(const request::ElementOperateReq& request, const std::vector<int32_t>& order);

    // One element of a crop update, looked up once: its entry of the request's map and the state
    // it ends in.
    struct CropEntry {
        int32_t id = 0;
        const request::OperateElementInfo* info = nullptr;
        int32_t afterState = 0;
    };
    // What the rules worked out for a crop update: the state elements end in (by element id,
    // sorted; an element not named keeps the request's afterState) and the whole outputMap (by
    // item key, sorted, each key once; null: the request's). `entries`, when given, is the
    // request's order resolved (each id of its map once, in order) with the after-states
    // applied; `afterStates` is then not read.
    struct CropCompletion {
        const std::vector<std::pair<int32_t, int32_t>>* afterStates = nullptr;
        const std::vector<std::pair<int32_t, int64_t>>* outputs = nullptr;
        const std::vector<CropEntry>* entries = nullptr;
    };
    // As Add of `request` with `completion` written into it, without making that request.
    void AddCompleted(const request::ElementOperateReq& request, const std::vector<int32_t>& order,
                      const CropCompletion& completion);
    // AddCompleted of a request whose map holds the one element `entry` names and whose outputMap
    // is empty before the rules, with the products they gave (item keys and counts, in any order,
    // a key maybe more than once).
    void AddHarvest(const request::ElementOperateReq& request, const std::vector<int32_t>& order, const CropEntry& entry,
                    const std::vector<std::pair<int32_t, int64_t>>& products);
    // `request` with `completion` written into it.
    static void Complete(const request::ElementOperateReq& request, const CropCompletion& completion,
                         request::ElementOperateReq& out);
    void Flush();

    ~ElementOperateBatcher();
    ElementOperateBatcher(const ElementOperateBatcher&) = delete;
    ElementOperateBatcher& operator=(const ElementOperateBatcher&) = delete;

    // The pending batch as it would be sent (a copy is made while a crop update is pending).
    const request::ElementOperateBatchReq& Batch() const;
    const std::vector<std::vector<int32_t>>& Orders() const { return orders_; }
    // The encoded size of Batch(), kept up to date per Add.
    size_t TrackedSize() const { return size_; }

    // Sees every batch as it leaves (tools and scripted runs print them); none by default.
    static inline std::function<void(const request::ElementOperateBatchReq&)> onFlush;

    // Deterministic encoding (map keys sorted).
    static std::string Encode(const google::protobuf::MessageLite& message);

private:
    struct PendingCrop;
    void ResetBatch();
    // Moves the pending crop update into batch_.
    void Settle();
    // CropUpdate's merger is a CropUpdateMerger (looked up again after the registry changed).
    bool CropMergerIsPlain();
    // A new last entry, its order kept beside it (the pending crop update settled first).
    void BeginEntry(const std::vector<int32_t>& order);
    // The last entry's encoded size is now `body`: the tracked size follows.
    void LastEntryIs(size_t body);

    Sink sink_;
    // The pending batch lives on an arena that is reset when the batch leaves: entries, their maps
    // and copies cost no allocation once the first block has grown to a batch's size.
    std::unique_ptr<char[]> block_;
    std::unique_ptr<google::protobuf::Arena> arena_;
    request::ElementOperateBatchReq* batch_ = nullptr;
    std::vector<std::vector<int32_t>> orders_;
    std::vector<std::vector<int32_t>> spareOrders_;  // emptied orders, their capacity kept
    size_t size_ = 0;
    size_t lastBody_ = 0;    // encoded size of the last entry
    size_t lastFramed_ = 0;  // with its tag and length
    std::unique_ptr<PendingCrop> pending_;
    mutable std::unique_ptr<request::ElementOperateBatchReq> view_;
    std::unique_ptr<request::ElementOperateReq> completed_;  // AddCompleted's rare full path
    std::vector<CropEntry> harvestEntries_;                     // AddHarvest's completion, reused
    std::vector<std::pair<int32_t, int64_t>> harvestOutputs_;
    uint64_t cropMergerGeneration_ = 0;  // the registry generation cropMerger_ was looked up in
    bool cropMerger_ = false;             // CropUpdate's merger is a CropUpdateMerger
};
