// Bytes -> the slot dialogs' answer handler, as an "element.operate.batch.v2" payload with a
// success or a refusal code, over a land whose warehouse has slot records: never a throw, and
// the panel's records are left as they were (only the server's data changes move them).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/classes2/homeland/HomelandContext.h"
#include "game/classes2/homeland/LandDetail.h"
#include "game/homeland/slots/ElementSlotDialogs.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "proto/general_proto_msg.pb.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    ws_proto::GeneralMsgData push;
    push.set_event("element.operate.batch.v2");
    push.set_data(std::string(reinterpret_cast<const char*>(data), size));
    push.set_errcode(size > 0 && data[0] % 3 == 0 ? 4006 : 1);
    f.panel->OnBatchPush(push);
    if (f.slots->unlockSlotCnt.Value() != 5 || f.panel->TileCount() != 5) std::abort();
    return 0;
}
