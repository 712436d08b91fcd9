#pragma once
// The go-to actions other systems' panels start: the guide closes the dialogs and leads to where
// an item can be obtained, or to an element of the land (the source guide of the guide's views).
#include <cstdint>

namespace GuideTo {
void Resource(int32_t itemKey);
void Element(int32_t elementId);
}  // namespace GuideTo
