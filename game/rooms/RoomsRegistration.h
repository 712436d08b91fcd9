#pragma once
// The component type of the room entry on the home screen, which the home canvas's packaged file
// names; called by the home canvas's templates.

void RegisterRoomHomeTypes();
