#pragma once
// Applies each element operation to the local rule modules at once, publishes the local result
// (LocalOperateResultEvent, then LocalOutputEvent for the behaviours that gain items) and hands
// the request, completed with what the rules worked out, to the batcher for the server. The
// client never waits for the server's answer. A crop update of an actor that is not a player role
// is applied locally only.
//
// Created per land visit; Attach after HomelandLogic.Init, Detach when the land is left (it
// flushes). The pending batch also leaves on Flush (the movement joystick's release) and when the
// player character's interaction ends.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "foundation/eventbus/EventRecords.h"
#include "game/homeland/ElementOperateBatcher.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

class IElementStorage;
class HomelandLogic;
class EventBus;

class ElementOperateDispatcher {
public:
    explicit ElementOperateDispatcher(ElementOperateBatcher::Sink sink = {});
    virtual ~ElementOperateDispatcher();
    ElementOperateDispatcher(const ElementOperateDispatcher&) = delete;
    ElementOperateDispatcher& operator=(const ElementOperateDispatcher&) = delete;

    void Attach(HomelandLogic* logic);
    void Detach();
    void Flush();
    void OnPlayerInteractionEnd(const OperateFlushEvent& e);

    // Applies and sends one request; `order` lists the element ids of its operateMap in the order
    // they were added. Before Attach or after Detach it is logged and dropped.
    virtual void Submit(const request::ElementOperateReq& request, const std::vector<int32_t>& order);
    // With the ids in key order.
    void Submit(const request::ElementOperateReq& request);

    // The id is a key of the player-role configuration.
    static bool IsPlayerRole(int32_t id);

    ElementOperateBatcher& Batcher() { return batcher_; }
    bool Attached() const { return logic_ != nullptr; }
    std::set<public_::ElementOperate> localOnlyUnlessPlayer{public_::ElementOperateCropUpdate};
    // An outermost crop update is applied straight from the caller's request (no working copy, the
    // local result built only while someone listens for it); off, it takes the general path.
    // Both give the same records, events and batch.
    bool inPlaceCropUpdates = true;

private:
    using Walk = std::vector<int32_t>;
    using Resp = response::ElementOperateResp;
    using Handler = void (ElementOperateDispatcher::*)(request::ElementOperateReq&, const Walk&, Resp&);

    void OnCropUpdate(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    // `only`: the request's one entry, when its map holds one and the walk names it.
    void CropUpdateInPlace(const request::ElementOperateReq& r, const Walk& walk,
                           const request::OperateElementInfo* only = nullptr);
    // The usual harvest: the one element of the request's map, named by the one-id walk.
    void HarvestOne(const request::ElementOperateReq& r, const Walk& walk, const request::OperateElementInfo& info);
    void OnUpgrade(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnStore(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnExchange(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnUpdateSkin(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnUnlockSkin(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnReduceTs(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnUnlockTile(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnClaimIdleReward(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnCrafting(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnCancelCrafting(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnSpeedCrafting(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnClaimCrafting(request::ElementOperateReq& r, const Walk& walk, Resp& resp);
    void OnCraftingClaimAll(request::ElementOperateReq& r, const Walk& walk, Resp& resp);

    // Stores a product: its conversion item when the resource configuration converts it.
    void StoreProduct(const request::ElementOperateReq& r, const public_::Item& item);
    void StoreProduct(int32_t owner, int32_t key, int64_t count);
    // Into the owner's storage, already looked up.
    static void StoreProduct(IElementStorage& storage, int32_t owner, int32_t key, int64_t count);
    // The in-place crop update's outputs map, empty; its arena is reset now and then.
    google::protobuf::Map<int32_t, int64_t>& FreshOutputs();
    // Event extras, for player roles only.
    void ItemTrigger(const char* name, request::ElementOperateReq& r, const public_::Item& item);
    void ItemsTrigger(const char* name, request::ElementOperateReq& r, const google::protobuf::RepeatedPtrField<public_::Item>& items);
    void ElementTrigger(const char* name, request::ElementOperateReq& r, int32_t eleId,
                        const response::OperateDetailResp* detail);

    static void PublishResult(const Resp& resp);
    static void PublishOutput(const request::ElementOperateReq& r);

    HomelandLogic* logic_ = nullptr;
    ElementOperateBatcher batcher_;
    // Each operation's working copy and local result live on this arena, reset when the
    // outermost Submit returns (a handler's event may submit again inside it).
    std::unique_ptr<char[]> block_;
    std::unique_ptr<google::protobuf::Arena> arena_;
    int depth_ = 0;
    bool arenaUsed_ = false;
    // The in-place crop update's result, completed outputs and after-states, reused.
    Resp answer_;
    // The outputs live on their own small arena (a map's nodes are not reused once cleared),
    // reset when it fills.
    std::unique_ptr<char[]> outputsBlock_;
    std::unique_ptr<google::protobuf::Arena> outputsArena_;
    google::protobuf::Map<int32_t, int64_t>* outputs_ = nullptr;
    int outputsUses_ = 0;
    std::vector<public_::Item> harvested_;  // reused by the outermost crop update (general path)
    // The in-place crop update's resolved entries, products and outputs (by item key), reused.
    std::vector<ElementOperateBatcher::CropEntry> entries_;
    std::vector<std::pair<int32_t, int64_t>> taken_, flatOutputs_;
    std::vector<Handler> handlers_;  // by behaviour value
    EventBus* subscribed_ = nullptr;
};
