#pragma once
// The room screen opened from the home canvas's room button; closing it slides the canvas's
// interface back.
#include "ui/dialogs/Dialog.h"

class RoomBuildingDialog : public Dialog<> {
public:
    static constexpr const char* kTemplate = "Dialog/RoomBuildingDialog";
    static void RegisterTemplate();

    void Close() override;
};
