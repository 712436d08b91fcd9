/*
 * Makes RoomEntranceView known to TemplateData by name, with moduleType as a field and redDot as a
 * pointer.
 */
#include "game/rooms/RoomsRegistration.h"

#include "engine/assets/TemplateData.h"
#include "game/rooms/ui/RoomEntranceView.h"

void RegisterRoomHomeTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<RoomEntranceView>("RoomEntranceView")
        .Field("moduleType", &RoomEntranceView::moduleType)
        .Ptr("redDot", &RoomEntranceView::redDot);
}
