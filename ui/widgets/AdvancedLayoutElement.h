#pragma once
// A layout element whose preferred width (height) is what the object's other layout sources
// prefer, capped at a maximum (namespace Vantor::UI::Layout).
#include "engine/ui/Layout.h"

namespace Vantor::UI::Layout {

class AdvancedLayoutElement : public engine::Clonable<AdvancedLayoutElement, engine::ui::LayoutElement> {
public:
    float maxHeight = 0;
    float maxWidth = 0;
    bool useMaxWidth = false;
    bool useMaxHeight = false;
    // Set while this element measures its own object.
    mutable bool ignoreOnGettingPreferredSize = false;

    float MaxWidth() const { return maxWidth; }
    void SetMaxWidth(float v) { maxWidth = v; }
    float MaxHeight() const { return maxHeight; }
    bool UseMaxWidth() const { return useMaxWidth; }
    bool UseMaxHeight() const { return useMaxHeight; }

    float preferredWidth() const override;
    float preferredHeight() const override;
    int32_t layoutPriority() const override;
};

}  // namespace Vantor::UI::Layout
