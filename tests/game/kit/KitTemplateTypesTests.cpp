// The interface kit's template types have one field set in the process: after any domain's types
// are registered, in any order, a template setting every kit field loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/TemplateData.h"
#include "engine/core/Player.h"
#include "game/arena/ui/ArenaTemplates.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "game/shop/ui/ShopDialogTemplates.h"

namespace {

// Loads one template that sets fields on five component types after each domain has registered its
// own types. What a domain registers stays for the following passes, so each pass checks the sum
// of the registrations so far, and arena comes a second time to run after all the others. A domain
// that replaced a kit type with a smaller field set would make the load report errors.
constexpr const char* kEveryKitField = R"({"templates": [{"name": "KitFields", "root": {
    "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                       "anchoredPosition": [1, 2], "sizeDelta": [30, 40]}},
                   {"type": "CanvasGroup", "fields": {"alpha": 0.5}},
                   {"type": "GridLayoutGroup", "fields": {"constraintCount": 4, "cellSize": [150, 190], "spacing": [40, 40]}}],
    "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "a"}}]},
                 {"name": "Rich", "components": [{"type": "RichText", "fields": {"text": "b"}}]}]}}]})";

TEST(KitTemplateTypes, EveryDomainsTypesLeaveTheKitsFields) {
    const struct Registrar {
        const char* name;
        std::function<void()> run;
    } registrars[] = {
        {"arena", [] { ArenaTemplates::RegisterTypes(); }},
        {"shop dialogs", [] { ShopDialogTemplates::RegisterTypes(); }},
        {"phone", [] { PhoneTemplates::RegisterTypes(); }},
        {"home canvas", [] { HomeCanvasTemplates::RegisterTypes(); }},
        {"arena again", [] { ArenaTemplates::RegisterTypes(); }},
    };
    engine::Player player;  // its end takes the probe template
    for (const Registrar& r : registrars) {
        SCOPED_TRACE(r.name);
        r.run();
        // The template keeps its name in all five passes, so loading it again over the earlier one
        // has to succeed as well.
        const auto result = engine::TemplateData::RegisterFromJson(kEveryKitField);
        EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors[0]);
        // An empty error list alone would also fit a load that took nothing; the count shows that
        // the template went in.
        EXPECT_EQ(result.registered.size(), 1u);
    }
}

}  // namespace
