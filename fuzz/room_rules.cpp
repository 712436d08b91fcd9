// Bytes as the room or box document, or as the furniture answer, then the room rules' queries:
// a document is read or refused, every query answers within the configured rooms, an answer is
// taken or logged; nothing escapes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "game/rooms/RoomProgress.h"
#include "game/app/GameData.h"
#include "game/rooms/FurniturePurchase.h"
#include "model/Shop.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/general_proto_msg.pb.h"

namespace {
// Swaps fuzzed text in for a room or box document, or hands it to a furniture purchase as an
// answer, then runs the room queries over the result. The two strings here are the valid defaults,
// and the asset loader serves whatever they hold at the time of the call. Each input therefore
// clears the config cache and resets the game data before querying, and puts the defaults back at
// the end.
std::string roomDoc = "{\"roomList\":[{\"id\":1,\"furnitureInfoMap\":{\"1\":{\"id\":1,\"unlockCost\":[{\"id\":1,\"type\":1,\"count\":5}]}},"
                      "\"unlockList\":[[1,2]],\"bindAnimalModel\":3,\"rewards\":[{\"id\":9,\"type\":5,\"count\":1}]}]}";
std::string boxDoc = "{\"fixBoxes\":[{\"id\":905,\"rewards\":[],\"assetsModel\":1}]}";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::SetConsole(false);
        // Installed once, yet it follows later swaps because it reads the globals when called.
        // Other names give no document.
        ConfigLoader::AssetFileLoader = [](const std::string& name) -> std::optional<ConfigLoader::Bytes> {
            const std::string* doc = name == "localConfig_home_room_config" ? &roomDoc
                                     : name == "localConfig_box_config"     ? &boxDoc
                                                                            : nullptr;
            if (!doc) return std::nullopt;
            return ConfigLoader::Bytes(doc->begin(), doc->end());
        };
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string savedRoom = roomDoc, savedBox = boxDoc;
    switch (data[0] % 3) {
        case 0: roomDoc = body; break;
        case 1: boxDoc = body; break;
        default: {
            FurniturePurchase purchase;
            ws_proto::GeneralMsgData answer;
            answer.set_event(FurniturePurchase::kEvent);
            // Both codes are reachable within this case: first byte 5 gives 1, first byte 2 gives
            // 61002.
            answer.set_errcode(data[0] & 4 ? 1 : 61002);
            answer.set_data(body);
            purchase.OnAnswer(answer);
        }
    }
    // Without this, the queries could answer from documents parsed for an earlier input.
    ConfigLoader::ClearCache();
    GameData::Reset();
    auto data1 = std::make_shared<Core::Model::Room::RoomData>();
    data1->furnitureState.SetItem(1, data[0] & 8 ? 1 : 0);
    GameData::User().home->roomMap.SetItem(1, data1);
    const auto* current = RoomProgress::GetCurrentRoom();
    // A fuzzed document may leave no current room; the queries then use id 1, the room seeded
    // above.
    const int32_t id = current ? current->id : 1;
    if (RoomProgress::GetPendingSteps(id).size() > 3) __builtin_trap();
    RoomProgress::CountAffordableSteps();
    RoomProgress::GetPendingCostKeys();
    RoomProgress::RoomBox(id);
    const auto entries = RoomProgress::BuildRoomEntries(nullptr);
    for (const auto& e : entries)
        if (e.placedCount > e.furnitureCount) __builtin_trap();
    // The list is empty when nothing is pending, and front() must not be called on it then.
    if (auto step = RoomProgress::GetPendingSteps(id); !step.empty()) RoomProgress::GetNextStep(id, step.front(), {});
    RoomProgress::GetRoomEntry(id);
    roomDoc = savedRoom;
    boxDoc = savedBox;
    return 0;
}
