#pragma once
// The line-up dialog: the weekly career banner over the line-up view; a save sends the line-up
// and closes at once (no reply is awaited).
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/arena/ui/ArenaLayoutView.h"
#include "ui/dialogs/Dialog.h"

class ArenaCareerView;

class ArenaLayoutDialog : public Dialog<> {
public:
    engine::Ref<ArenaCareerView> careerView;
    ArenaLayoutView layoutView;

    void OnSave(const std::vector<int32_t>& ids);
    void OnAutoClick();
    void OnSaveClick();
    void OnCloseClick() { Close(); }

protected:
    void Show() override;

private:
    void ShowCareer();
    void ShowLayout();
};
