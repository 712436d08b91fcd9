// Bytes as the pushed settle answer into the race's victory panel, and as the racers' character
// table into its reader: an answer is shown or ignored, a table read or refused; nothing escapes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/ui/Text.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/survival/CharacterModel.h"
#include "proto/general_proto_msg.pb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Player* player = [] {
        engine::Log::SetConsole(false);
        return new engine::Player();
    }();
    static TurboGameVictoryDialog* panel = [] {
        auto* go = engine::GameObject::Create("Victory");
        go->SetActive(false);
        auto* d = go->AddComponent<TurboGameVictoryDialog>();
        d->playerScore = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Score", go->GetTransform())->AddComponent<engine::ui::Text>());
        go->SetActive(true);
        d->Show();
        return d;
    }();
    (void)player;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size > 0 && (data[0] == '[' || data[0] == '{')) {
        std::string error;
        const auto table = CsvDataModelLoader::ParseCharacterModels(bytes, &error);
        if (!table && error.empty()) __builtin_trap();
        return 0;
    }
    ws_proto::GeneralMsgData message;
    message.set_event("gameplay.common.settle");
    if (size > 0 && data[0] & 1) message.set_errcode(static_cast<int32_t>(data[0]));
    message.set_data(bytes);
    panel->OnSettleMessage(message);
    if (message.ParseFromString(bytes)) panel->OnSettleMessage(message);
    return 0;
}
