// Bytes -> the slot dialogs' answer handler (as an "element.operate.batch.v2" payload) and, as an
// ElementOperateBatchReq, the sandbox homeland's checks. Never a throw; a refused slot request
// changes nothing; no stock below 0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/homeland/slots/ElementSlotDialogs.h"
#include "model/Animal.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/HomelandScenario.h"

namespace {

struct Fixture {
    sandbox::HomelandScenario scenario;
    ElementSlotPreviewPanel* panel = nullptr;

    Fixture() {
        engine::Log::SetConsole(false);
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        panel = ElementSlotPreviewPanel::Build(engine::GameObject::Create("Slots")->GetTransform());
        panel->Init(203);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture f;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    ws_proto::GeneralMsgData push;
    push.set_event("element.operate.batch.v2");
    push.set_data(bytes);
    push.set_errcode(size > 0 ? data[0] % 3 == 0 ? 4006 : 1 : 1);
    f.panel->OnBatchPush(push);

    ::Core::Model::Base::UserData user;
    f.scenario.Seed(user, {{201, 600}});
    for (int32_t id = 1; id <= 4; ++id) {
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        user.animal->animalMap.SetItem(id, a);
    }
    f.scenario.Answer(user, bytes);
    for (const auto& [key, item] : user.baseData->items)
        if (item && item->count < 0) std::abort();
    const auto* land = user.landPool->detailMap.Find(sandbox::HomelandScenario::kLandId);
    if (land && *land)
        for (const auto& [id, slots] : (*land)->elementSlotMap)
            if (slots && slots->slotInfoMap.Count() > slots->unlockSlotCnt.Value()) std::abort();
    return 0;
}
