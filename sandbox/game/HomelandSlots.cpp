/*
 * Turns a slot request into new slot records, in two passes. Apply picks Unlock or Update; each
 * first walks the named elements, returning a refusal code at the first bad one and gathering Step
 * entries, and writes to the land, the stock and the response only after that walk. The written
 * values are fresh copies of the slot data, and each is also packed under its record path. New
 * refusals belong before the first write, or a refused request would leave half its changes
 * behind.
 */
#include "sandbox/game/HomelandSlots.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/HomelandScenario.h"

namespace sandbox {

namespace {

namespace M = ::Core::Model;
using Land = M::WorldV2::Land::LandDetailData;
using SlotData = M::WorldV2::Element::ElementSlotData;
using SlotDetail = M::WorldV2::Element::ElementSlotDetailData;
using Attrs = M::WorldV2::LandConfig::MapAttrCfgBundle;
using Scenario = HomelandScenario;

// Serves both whole slot records and the bare element id stored for an animal.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

// Prefix of the record paths built here: element 7 gives
// "landPool.detailMap.1001.elementSlotMap.7".
std::string LandPath() { return "landPool.detailMap." + std::to_string(HomelandSlots::kLandId); }

// A protobuf map iterates in no fixed order. Sorting makes the response order, and which refusal
// is reported first, repeatable: ids 7 and 3 are handled as 3, then 7.
std::vector<int32_t> Keys(const google::protobuf::Map<int32_t, request::OperateElementInfo>& m) {
    std::vector<int32_t> out;
    for (const auto& [k, v] : m) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

// Goes from the element id to its attrId and from there to the slot settings. Null covers an
// unknown element, an attribute without an entry and an element that has no slots; both callers
// answer kUnknownId for it.
std::shared_ptr<M::WorldV2::ElementConfig::ElementSlotInfo> SlotConfigOf(const Land& land, const Attrs& attrs, int32_t id) {
    const auto* e = land.elementMap.Find(id);
    if (!e || !*e) return nullptr;
    const auto* a = attrs.elementAttrMap.Find((*e)->attrId);
    return a && *a ? (*a)->slot : nullptr;
}

// The element's slot record; a new one from the configuration's initial count when none is kept.
std::shared_ptr<SlotData> SlotsOf(Land& land, const M::WorldV2::ElementConfig::ElementSlotInfo& cfg, int32_t id, bool create) {
    // Both callers pass create as false, so a record made during the checks stays out of the land
    // until the request is accepted.
    if (const auto* s = land.elementSlotMap.Find(id); s && *s) return *s;
    auto made = std::make_shared<SlotData>();
    made->unlockSlotCnt.SetValueWithoutEvent(cfg.initCnt);
    if (create) land.elementSlotMap.SetItem(id, made);
    return made;
}

// A copy: the record sent before may still be shared with what was serialised.
std::shared_ptr<SlotData> Copy(const SlotData& s) {
    // The details are cloned one by one, since sharing their pointers would let a later occupant
    // change reach the old record. A null detail becomes one with occupant 0, which keeps the
    // positions of those after it.
    auto c = std::make_shared<SlotData>();
    c->unlockSlotCnt.SetValueWithoutEvent(s.unlockSlotCnt.Value());
    for (const auto& d : s.slotInfoMap) {
        auto n = std::make_shared<SlotDetail>();
        n->occupant.SetValueWithoutEvent(d ? d->occupant.Value() : 0);
        c->slotInfoMap.AsVector().push_back(std::move(n));
    }
    return c;
}

// Adds one slot to each named element, all or nothing: the price is the sum over the whole
// request, and one bad element refuses the others too.
int32_t Unlock(Land& land, const Attrs& attrs, const request::ElementOperateReq& req, response::ElementOperateResp& resp,
               const HomelandSlots::Stock& stock, HomelandSlots::Records& records) {
    struct Step {
        int32_t id;
        std::shared_ptr<SlotData> slots;
    };
    std::vector<Step> steps;
    // Summed by item key across elements. Two slots costing 30 of one item need 60 held; checked
    // one at a time, a stock of 40 would pass both.
    std::map<int32_t, int64_t> price;
    for (int32_t id : Keys(req.operatemap())) {
        const auto cfg = SlotConfigOf(land, attrs, id);
        if (!cfg) return Scenario::kUnknownId;
        const auto slots = SlotsOf(land, *cfg, id, false);
        const int32_t index = req.operatemap().at(id).slotindex();
        const int32_t next = slots->unlockSlotCnt.Value();
        // Indexes count from 0, so with 2 slots unlocked the next one has index 2. This also
        // refuses a repeated request, because the count has moved on by then.
        if (index != next) return Scenario::kNotAllowed;  // only the next locked slot
        // Reached only when the index equals the count, so the upper bound means every configured
        // slot is already open: 4 entries and a count of 4 give kUnknownId.
        if (index < 0 || index >= static_cast<int32_t>(cfg->slotUnlockCfg.size())) return Scenario::kUnknownId;
        // A null entry adds nothing to the price, so that slot is free.
        if (const auto& entry = cfg->slotUnlockCfg[static_cast<size_t>(index)])
            for (const auto& item : entry->unlockCost) {
                // A negative cost would lower the sum and could hide the price of another slot.
                if (item.count() < 0) return Scenario::kNotAllowed;
                price[protocol::ItemKeyOf(item)] += item.count();
            }
        steps.push_back({id, slots});
    }
    // The whole price is checked before any of it is taken. Without Held, a request with any price
    // entry is refused, while one with no entries passes.
    for (const auto& [key, n] : price)
        if (!stock.Held || stock.Held(key) < n) return Scenario::kNotEnough;
    // Held can be called here, as the loop above has refused a price without it. Holding 70 with a
    // price of 60 sets 10.
    for (const auto& [key, n] : price)
        if (n > 0 && stock.Set) stock.Set(key, stock.Held(key) - n);
    for (const auto& step : steps) {
        auto slots = Copy(*step.slots);
        const int32_t count = slots->unlockSlotCnt.Value() + 1;
        // The detail list is then padded to the new count: going from 2 slots to 3 with an empty
        // list gives 3 empty details, so there is one for each unlocked slot.
        slots->unlockSlotCnt.SetValueWithoutEvent(count);
        while (slots->slotInfoMap.Count() < count) slots->slotInfoMap.AsVector().push_back(std::make_shared<SlotDetail>());
        land.elementSlotMap.SetItem(step.id, slots);
        records[LandPath() + ".elementSlotMap." + std::to_string(step.id)] = Pack(*slots);
        auto* r = resp.add_resplist();
        r->set_id(step.id);
        for (const auto& [key, n] : price) *r->add_costs() = protocol::ItemFromKey(key, n);
    }
    return Scenario::kOk;
}

// Replaces the full occupant list of each named element and keeps animalInElementMap, the reverse
// index from animal to element, in step with it.
int32_t Update(Land& land, const M::Animal::AnimalDataBundle* animals, const Attrs& attrs, const request::ElementOperateReq& req,
               response::ElementOperateResp& resp, HomelandSlots::Records& records) {
    struct Step {
        int32_t id;
        std::shared_ptr<SlotData> slots;
        std::vector<int32_t> occupants;
    };
    std::vector<Step> steps;
    // named holds the elements of the request and seen the animals it places. Both span the whole
    // request, so an animal listed under two elements is caught as well as one listed twice under
    // one.
    std::set<int32_t> named, seen;
    for (int32_t id : Keys(req.operatemap())) named.insert(id);
    for (int32_t id : named) {
        const auto cfg = SlotConfigOf(land, attrs, id);
        if (!cfg) return Scenario::kUnknownId;
        const auto slots = SlotsOf(land, *cfg, id, false);
        const auto& list = req.operatemap().at(id).occupant();
        // A shorter list is fine; the slots it does not reach are emptied below.
        if (list.size() > slots->unlockSlotCnt.Value()) return Scenario::kNotAllowed;
        Step step{id, slots, {}};
        for (int32_t a : list) {
            if (a < 0) return Scenario::kNotAllowed;
            // 0 stands for an empty slot and may repeat, so it skips the ownership and duplicate
            // checks.
            if (a != 0) {
                if (!animals || !animals->animalMap.ContainsKey(a)) return Scenario::kNotAllowed;
                if (!seen.insert(a).second) return Scenario::kNotAllowed;  // one animal twice
                // Placed elsewhere: only when the request names that element too (a swap).
                const int32_t* at = land.animalInElementMap.Find(a);
                // An animal already in this element passes. Animal 5 standing in element 1 may go
                // to element 2 only if element 1 is named too, because only then is the slot list
                // of element 1 rewritten without it.
                if (at && *at != id && !named.count(*at)) return Scenario::kNotAllowed;
            }
            step.occupants.push_back(a);
        }
        steps.push_back(std::move(step));
    }
    // Animals of the named elements that the request no longer places.
    std::vector<int32_t> freed;
    // Collected first, since removing entries while iterating the same map could upset the
    // iteration. Animals that move between named elements are in seen and stay out; their entry is
    // overwritten further down.
    for (const auto& [animal, element] : land.animalInElementMap)
        if (named.count(element) && !seen.count(animal)) freed.push_back(animal);
    for (int32_t a : freed) {
        land.animalInElementMap.Remove(a);
        records[LandPath() + ".animalInElementMap." + std::to_string(a)] = std::string();
    }
    for (const auto& step : steps) {
        auto slots = Copy(*step.slots);
        const int32_t count = slots->unlockSlotCnt.Value();
        while (slots->slotInfoMap.Count() < count) slots->slotInfoMap.AsVector().push_back(std::make_shared<SlotDetail>());
        // Writes every unlocked slot, not just the listed ones: 3 slots with the list {5} become
        // 5, 0, 0.
        for (int32_t i = 0; i < count; ++i)
            slots->slotInfoMap[static_cast<size_t>(i)]->occupant.SetValueWithoutEvent(
                i < static_cast<int32_t>(step.occupants.size()) ? step.occupants[static_cast<size_t>(i)] : 0);
        land.elementSlotMap.SetItem(step.id, slots);
        records[LandPath() + ".elementSlotMap." + std::to_string(step.id)] = Pack(*slots);
        for (int32_t a : step.occupants)
            if (a != 0) {
                land.animalInElementMap.SetItem(a, step.id);
                records[LandPath() + ".animalInElementMap." + std::to_string(a)] = Pack(step.id);
            }
        resp.add_resplist()->set_id(step.id);
    }
    return Scenario::kOk;
}

}  // namespace

// Any behaviour other than SlotUnlock is treated as an update, so a caller has to filter with
// Handles first.
int32_t HomelandSlots::Apply(Land& land, const M::Animal::AnimalDataBundle* animals, const Attrs& attrs,
                             const request::ElementOperateReq& req, response::ElementOperateResp& resp, const Stock& stock,
                             Records& records) {
    if (req.operatemap().empty()) return Scenario::kNotAllowed;
    // Kept apart from the caller's records, which receive entries only when the code is kOk.
    Records changed;
    const int32_t code = req.behavior() == public_::ElementOperateSlotUnlock ? Unlock(land, attrs, req, resp, stock, changed)
                                                                            : Update(land, animals, attrs, req, resp, changed);
    if (code == Scenario::kOk) records.insert(changed.begin(), changed.end());
    return code;
}

}  // namespace sandbox
