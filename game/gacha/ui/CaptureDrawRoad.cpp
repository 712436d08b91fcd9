/*
 * Drives a capture panel without a player and records what happens as text lines. Start finds the
 * rare draw and taps it through the panel; Step is then called once a frame and reacts to the
 * panel's state until it is ready again. The panel does all the drawing, and this class only reads
 * its state and confirms its dialogs.
 */
#include "game/gacha/ui/CaptureDrawRoad.h"

#include "game/items/ItemAssets.h"
#include "game/gacha/ClawMachine.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "model/DrawArena.h"
#include "ui/dialogs/DialogUtil.h"

CaptureDrawRoad::CaptureDrawRoad()
    : panel_(engine::GameObject::Create("CaptureGachaPanel")->AddComponent<CaptureGachaPanel>()) {}

CaptureDrawRoad::~CaptureDrawRoad() {
    // The reference may already be empty if the panel was destroyed elsewhere.
    if (auto* panel = panel_.Get()) engine::DestroyImmediate(panel->GetGameObject());
}

bool CaptureDrawRoad::Start(int32_t drawId) {
    CaptureGachaPanel* panel = panel_.Get();
    const auto* draws = ClawMachine::GetDraws(DrawType::Rare);
    if (!panel || !draws) return false;
    for (const auto& draw : *draws) {
        if (!draw || draw->drawId != drawId) continue;
        if (!panel->OnCaptureClick(draw)) return false;
        // Lines and ids pile up over several draws, while the counter and the flags start again
        // with each one. Nothing is recorded for a refused tap.
        lines_.push_back("draw " + std::to_string(drawId));
        started_ = true;
        revealed_ = false;
        shown_ = 0;
        return true;
    }
    return false;
}

bool CaptureDrawRoad::Step() {
    CaptureGachaPanel* panel = panel_.Get();
    if (!panel || !started_) return false;
    using State = CaptureGachaPanel::State;
    switch (panel->GetState()) {
        case State::Drawing:
            return false;
        case State::Revealing: {
            revealed_ = true;
            // Null when the topmost dialog is of another kind or none is open; the panel is then
            // moved on directly.
            auto* dialog = dynamic_cast<DrawCardResultDialog*>(DialogUtil::GetTopMostDialog());
            const response::AnimalInfo* animal = panel->CurrentReveal();
            if (!animal) return false;
            // Confirmed once its name and stars are up (at once without a reveal view).
            DrawCardAnimalView* view = dialog ? dialog->animalView.Get() : nullptr;
            if (dialog && view && view->uiRoot && !view->uiRoot->ActiveSelf()) return false;
            // Everything is recorded before the confirmation, because closing the reveal removes
            // this animal from the front of the panel's queue.
            ++shown_;
            ids_.push_back(animal->id());
            lines_.push_back("animal " + std::to_string(shown_) + "/" + std::to_string(panel->Summary().size()) + ": id " +
                             std::to_string(animal->id()) + " model " + std::to_string(animal->modelid()) + " rarity " +
                             std::to_string(ItemAssets::Rarity(animal->modelid())) + " star " + std::to_string(animal->star()));
            if (dialog) {
                dialog->OnConfirmClick();
            } else {
                panel->CloseReveal();
            }
            return false;
        }
        // Closing returns the panel to ready, so the next step ends the walk.
        case State::Summary:
            lines_.push_back("summary: " + std::to_string(panel->Summary().size()) + " animals, highest rarity " +
                             std::to_string(panel->SummaryRarity()));
            panel->CloseSummary();
            return false;
        case State::Ready:
            // Ready without any reveal in between means that the draw timed out, failed or came
            // back empty.
            if (!revealed_) lines_.push_back("no result: back to ready");
            started_ = false;
            return true;
    }
    return false;
}
