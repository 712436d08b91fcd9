#pragma once
// The guide screens other systems open or look at.
#include "engine/math/Vector3.h"
#include "ui/dialogs/Dialog.h"

// Whether the common guide dialog is showing (other systems' screens let it stand over them).
bool CommonGuideShowing();

// Opens the drag demonstration from one world position to another, outside the dialog queue;
// the dialog, or null when its template cannot be loaded.
DialogBase* ShowDragGuide(const engine::Vector3& from, const engine::Vector3& to);
