#pragma once
// A progress bar drawn by resizing a mask rectangle (so the fill keeps its proportions). The value
// is not clamped. Initialises at first use, and again when its rectangle changes size while
// autoAdaption is on.
#include <cstdint>
#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

enum class SliderDirection : int32_t { Horizontal = 0, Vertical = 1 };

class WrappedSlider : public engine::ui::UIBehaviour {
public:
    engine::ui::Image* fillImage = nullptr;
    engine::ui::Text* progressText = nullptr;
    engine::ui::RectTransform* boundTransform = nullptr;
    engine::ui::RectTransform* bgRect = nullptr;
    engine::ui::RectTransform* rectMask = nullptr;
    bool autoAdaption = true;
    SliderDirection sliderType = SliderDirection::Horizontal;

    float Length();
    void SetLength(float length);
    void SetValue(float fraction);
    void Init();
    void OnRectTransformDimensionsChange() override {
        if (autoAdaption) Init();
    }

    bool initialized() const { return initialized_; }
    engine::Vector2 fullSize() const { return fullSize_; }
    float value() const { return value_; }

private:
    static engine::Vector2 SizeOf(const engine::ui::RectTransform* r) { return r ? r->rect().size() : engine::Vector2{}; }
    static void Resize(engine::ui::RectTransform* r, engine::Vector2 size) {
        if (r) r->SetSizeWithCurrentAnchors(size);
    }
    bool initialized_ = false;
    engine::Vector2 fullSize_;
    float value_ = 0;
};
