/*
 * Tells the template loader which component types template data may name and which of their
 * members it may set. Each entry pairs a type's name in the data with its C++ class, and each
 * Field pairs a data key with a member pointer.
 */
#include "game/kit/ui/KitTemplateTypes.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/ScreenKit.h"
#include "game/kit/InterfaceAdapters.h"

// The strings are the contract with the template data: a member can be renamed in C++ by changing
// its pointer alone, while a changed string no longer matches templates that use it.
void RegisterKitTemplateTypes() {
    using engine::TemplateData;
    namespace ui = engine::ui;
    // These five values together place a rectangle in its parent, so a template can give a whole
    // layout without code.
    TemplateData::RegisterComponent<ui::RectTransform>("RectTransform")
        .Field("anchorMin", &ui::RectTransform::anchorMin)
        .Field("anchorMax", &ui::RectTransform::anchorMax)
        .Field("pivot", &ui::RectTransform::pivot)
        .Field("anchoredPosition", &ui::RectTransform::anchoredPosition)
        .Field("sizeDelta", &ui::RectTransform::sizeDelta);
    TemplateData::RegisterComponent<ui::Text>("Text").Field("text", &ui::Text::text);
    TemplateData::RegisterComponent<ui::RichText>("RichText").Field("text", &ui::RichText::text);
    TemplateData::RegisterComponent<ui::CanvasGroup>("CanvasGroup").Field("alpha", &ui::CanvasGroup::alpha);
    TemplateData::RegisterComponent<ui::GridLayoutGroup>("GridLayoutGroup")
        .Field("constraintCount", &ui::GridLayoutGroup::constraintCount)
        .Field("cellSize", &ui::GridLayoutGroup::cellSize)
        .Field("spacing", &ui::GridLayoutGroup::spacing);
    // Registered by name only, as are the others below without a Field: no member of theirs is
    // offered to template data here.
    TemplateData::RegisterComponent<ui::Image>("Image");
    TemplateData::RegisterComponent<ui::LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &ui::LayoutElement::ignoreLayout)
        .Field("preferredHeight", &ui::LayoutElement::m_PreferredHeight);
    TemplateData::RegisterComponent<ui::RawImage>("RawImage");
    TemplateData::RegisterComponent<ui::Button>("Button");
    TemplateData::RegisterComponent<ui::Canvas>("Canvas");
    TemplateData::RegisterComponent<ui::InputField>("InputField");
    TemplateData::RegisterComponent<ui::UIParticle>("UIParticle");
    // From here on the types are the kit's own, not engine::ui's, but templates name them the same
    // way.
    TemplateData::RegisterComponent<ButtonDownEffect>("ButtonDownEffect");
    TemplateData::RegisterComponent<AdjustSafeAreaCust>("AdjustSafeAreaCust");
}
