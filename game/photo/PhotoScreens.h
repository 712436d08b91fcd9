#pragma once
// The photo mode's dialog other systems open.

void OpenPhotoMode();
