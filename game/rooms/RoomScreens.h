#pragma once
// The room screen other systems open.

void OpenRoomBuilding();
