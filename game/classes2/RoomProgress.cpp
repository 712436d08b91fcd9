/*
 * Looks up a treasure box by id in the loaded config. The loop runs to the end without a break, so
 * a later duplicate replaces an earlier match.
 */
#include "game/classes2/RoomProgress.h"

#include "game/classes3/ConfigTables.h"
#include "game/classes3/services/GameData.h"
#include "model/Resource.h"

std::shared_ptr<::Core::Model::WorldV2::Resource::BoxOneInfo> RoomProgress::FindBox(int32_t boxId) {
    auto boxes = GameData::Config().box();
    if (!boxes) return nullptr;
    std::shared_ptr<::Core::Model::WorldV2::Resource::BoxOneInfo> found;
    for (const auto& box : boxes->fixBoxes)
        if (box && box->id == boxId) found = box;
    return found;
}
