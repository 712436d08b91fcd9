// Bytes -> the slot dialogs' answer handler, as an "element.operate.batch.v2" payload with a
// success or a refusal code, over a land whose warehouse has slot records: never a throw, and
// the panel's records are left as they were (only the server's data changes move them).
// The same bytes as a slot operation through the sandbox's checks, on a fresh land each time:
// a refusal changes nothing; what is applied keeps every slot record sound (no more than
// configured unlocked, occupants owned, each animal in one slot at most, the stock never below 0).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ui/ElementSlotDialogs.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Animal.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "protocol/model/ItemKey.h"
#include "sandbox/game/HomelandSlots.h"

namespace {

using namespace homeland_model;

struct Fixture {
    ElementSlotPreviewPanel* panel = nullptr;
    std::shared_ptr<ElementSlotData> slots = std::make_shared<ElementSlotData>();

    Fixture() {
        engine::Log::SetConsole(false);
        auto& d = *HomelandContext::LandDetail;
        d.LandId = 1001;
        auto p = std::make_shared<ElementInfoProfile>();
        p->basic->id = 203;
        p->attr->slot = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSlotInfo>();
        p->attr->slot->initCnt = 2;
        for (int i = 0; i < 3; ++i)
            p->attr->slot->slotUnlockCfg.push_back(std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSlotUnlockCfg>());
        d.ElementProfiles.Set(203, p);
        slots->unlockSlotCnt.SetValueWithoutEvent(5);  // more than configured
        d.Data->elementSlotMap.SetItem(203, slots);
        panel = ElementSlotPreviewPanel::Build(engine::GameObject::Create("Slots")->GetTransform());
        panel->Init(203);
    }
};

namespace M = ::Core::Model;
constexpr int32_t kWood = 201, kConfigured = 4;

// A land of two elements with slots (203: 4 configured, 2 unlocked, each further one 100 wood;
// 204: 1 configured and unlocked), three owned animals and 250 wood.
struct ServerLand {
    M::WorldV2::Land::LandDetailData land;
    M::Animal::AnimalDataBundle animals;
    M::WorldV2::LandConfig::MapAttrCfgBundle attrs;
    std::map<int32_t, int64_t> stock{{kWood, 250}};

    ServerLand() {
        for (auto [id, attrId, configured, unlocked] : {std::array<int32_t, 4>{203, 60, kConfigured, 2}, {204, 61, 1, 1}}) {
            auto e = std::make_shared<M::WorldV2::Element::ElementData>();
            e->id = id;
            e->attrId = attrId;
            land.elementMap.SetItem(id, e);
            auto attr = std::make_shared<M::WorldV2::ElementConfig::ElementAttrInfo>();
            attr->attrId = attrId;
            attr->slot = std::make_shared<M::WorldV2::ElementConfig::ElementSlotInfo>();
            attr->slot->initCnt = unlocked;
            for (int32_t i = 0; i < configured; ++i) {
                auto cfg = std::make_shared<M::WorldV2::ElementConfig::ElementSlotUnlockCfg>();
                if (i >= unlocked) cfg->unlockCost.push_back(protocol::ItemFromKey(kWood, 100));
                attr->slot->slotUnlockCfg.push_back(cfg);
            }
            attrs.elementAttrMap.Set(attrId, attr);
        }
        for (int32_t id : {11, 12, 13}) {
            auto a = std::make_shared<M::Animal::AnimalData>();
            a->id = id;
            animals.animalMap.SetItem(id, a);
        }
    }
    sandbox::HomelandSlots::Stock Stock() {
        return {[this](int32_t key) { return stock[key]; }, [this](int32_t key, int64_t n) { stock[key] = n; }};
    }
    std::string Bytes() const {
        const auto bytes = engine::MessagePackSerializer::Serialize(land);
        return std::string(bytes.begin(), bytes.end());
    }
    // Sound slot records: unlocked within the configuration, occupants owned and placed once,
    // each placement recorded where it stands.
    bool Sound() const {
        std::set<int32_t> placed;
        for (const auto& [id, slots] : land.elementSlotMap) {
            if (!slots) return false;
            const int32_t unlocked = slots->unlockSlotCnt.Value();
            if (unlocked < 0 || unlocked > (id == 203 ? kConfigured : 1)) return false;
            for (int32_t i = 0; i < slots->slotInfoMap.Count(); ++i) {
                const auto& d = slots->slotInfoMap[static_cast<size_t>(i)];
                const int32_t a = d ? d->occupant.Value() : 0;
                if (a == 0) continue;
                if (i >= unlocked || !animals.animalMap.ContainsKey(a) || !placed.insert(a).second) return false;
                const int32_t* at = land.animalInElementMap.Find(a);
                if (!at || *at != id) return false;
            }
        }
        for (const auto& [animal, element] : land.animalInElementMap)
            if (!placed.count(animal)) return false;
        return stock.at(kWood) >= 0;
    }
};

void CheckServer(const uint8_t* data, size_t size) {
    request::ElementOperateReq req;
    if (size == 0 || !req.ParseFromArray(data + 1, static_cast<int>(size - 1))) return;
    req.set_behavior(data[0] % 2 ? public_::ElementOperateSlotUnlock : public_::ElementOperateSlotUpdate);
    ServerLand s;
    for (int round = 0; round < 2; ++round) {  // the same request again meets the changed land
        const std::string before = s.Bytes();
        const int64_t wood = s.stock[kWood];
        response::ElementOperateResp resp;
        sandbox::HomelandSlots::Records records;
        const int32_t code = sandbox::HomelandSlots::Apply(s.land, &s.animals, s.attrs, req, resp, s.Stock(), records);
        if (code != 1 && (s.Bytes() != before || s.stock[kWood] != wood || !records.empty() || resp.resplist_size() != 0))
            std::abort();
        if (!s.Sound()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    static const bool resolver = [] {
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        return true;
    }();
    (void)resolver;
    CheckServer(data, size);
    ws_proto::GeneralMsgData push;
    push.set_event("element.operate.batch.v2");
    push.set_data(std::string(reinterpret_cast<const char*>(data), size));
    push.set_errcode(size > 0 && data[0] % 3 == 0 ? 4006 : 1);
    f.panel->OnBatchPush(push);
    if (f.slots->unlockSlotCnt.Value() != 5 || f.panel->TileCount() != 5) std::abort();
    return 0;
}
