#pragma once
// The phone as data: the templates "Phone" (the device with its screen), "PhoneMask", "AppItem"
// and the phone's dialogs ("Dialog/PhoneMainDialog") are packaged files "<name>.json" under the
// built-in resources, read when first asked for.
#include <string_view>

namespace PhoneTemplates {
// The component types the phone's files may name (once) and the icon and dialog templates.
void RegisterTypes();
// Registers the template from its packaged file unless it is registered; false when there is
// neither (a refusal logged).
bool Load(std::string_view name);
}  // namespace PhoneTemplates
