#pragma once
// Moves a dragged recipe tile and tells it whether it was dropped on its target: a drag starts
// only on a tile that may be dragged, then the tile hears began, and at the end ended with the
// dropped flag. One drag at a time.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class CraftableItem;

class RecipeDragController : public engine::Behaviour {
public:
    // False (nothing heard) when a drag runs or the tile may not be dragged.
    bool Begin(CraftableItem* tile);
    // Ends the running drag; `overTarget` says whether the pointer was over the drop target.
    void End(bool overTarget);
    bool Dragging() const { return static_cast<bool>(tile_); }
    // A whole drag of `tile` ending over the target or not; false when it did not start.
    bool Drop(CraftableItem* tile, bool overTarget);

private:
    engine::Ref<CraftableItem> tile_;
};
