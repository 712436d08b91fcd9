/*
 * Fills the career banner and the line-up view from the player's record and forwards the button
 * clicks to the view. The chosen ids come back through the callback set in ShowLayout, which saves
 * them and closes the dialog; an empty line-up never reaches it.
 */
#include "game/arena/ui/ArenaLayoutDialog.h"

#include "game/arena/ArenaState.h"
#include "game/arena/ui/ArenaWidgets.h"

void ArenaLayoutDialog::Show() {
    ShowCareer();
    ShowLayout();
}

void ArenaLayoutDialog::ShowCareer() {
    if (auto* career = careerView.Get()) career->SetData(ArenaCareerData::FromPlayer());
}

void ArenaLayoutDialog::ShowLayout() {
    layoutView.Init(ArenaLayoutContext::FromPlayer([this](const std::vector<int32_t>& ids) { OnSave(ids); }));
}

void ArenaLayoutDialog::OnSave(const std::vector<int32_t>& ids) {
    ArenaState::SaveLayout(ids);
    Close();
}

void ArenaLayoutDialog::OnAutoClick() { layoutView.OnAutoClick(); }

void ArenaLayoutDialog::OnSaveClick() { layoutView.OnSaveClick(); }
