/*
 * Asks the layout system for the object's size while this element stands back, then caps the
 * answer.
 */
#include "ui/widgets/AdvancedLayoutElement.h"

#include <algorithm>

namespace Vantor::UI::Layout {

int32_t AdvancedLayoutElement::layoutPriority() const {
    // -1 ranks it below sources of priority 0 or higher.
    return ignoreOnGettingPreferredSize ? -1 : LayoutElement::layoutPriority();
}

float AdvancedLayoutElement::preferredWidth() const {
    if (!useMaxWidth || ignoreOnGettingPreferredSize) return LayoutElement::preferredWidth();
    const bool saved = ignoreOnGettingPreferredSize;
    // GetPreferredWidth can come back to this element; the flag sends that inner call to the base
    // value and stops endless recursion.
    ignoreOnGettingPreferredSize = true;
    const float measured = engine::ui::LayoutUtility::GetPreferredWidth(GetComponent<engine::ui::RectTransform>());
    ignoreOnGettingPreferredSize = saved;
    // With maxWidth 200, a measured 340 gives 200 and 120 stays 120.
    return std::min(measured, maxWidth);
}

float AdvancedLayoutElement::preferredHeight() const {
    if (!useMaxHeight || ignoreOnGettingPreferredSize) return LayoutElement::preferredHeight();
    const bool saved = ignoreOnGettingPreferredSize;
    ignoreOnGettingPreferredSize = true;
    const float measured = engine::ui::LayoutUtility::GetPreferredHeight(GetComponent<engine::ui::RectTransform>());
    ignoreOnGettingPreferredSize = saved;
    return std::min(measured, maxHeight);
}

}  // namespace Vantor::UI::Layout
