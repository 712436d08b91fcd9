/*
 * Holds a reference to the one tile being dragged between Begin and End, and Drop runs both in a
 * single call.
 */
#include "game/crafting/RecipeDragController.h"

#include "game/crafting/ui/CraftablePanel.h"

bool RecipeDragController::Begin(CraftableItem* tile) {
    if (tile_ || !tile || !tile->CanDrag()) return false;
    tile_ = engine::Ref<CraftableItem>(tile);
    tile->DragBegan();
    return true;
}

void RecipeDragController::End(bool overTarget) {
    CraftableItem* tile = tile_.Get();
    // Cleared before the tile hears the end, so Dragging() is already false inside its release
    // callback.
    tile_.Reset();
    if (tile) tile->DragEnded(overTarget);
}

bool RecipeDragController::Drop(CraftableItem* tile, bool overTarget) {
    if (!Begin(tile)) return false;
    End(overTarget);
    return true;
}
