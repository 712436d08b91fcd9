/*
 * Holds the two supported cultures as compile-time constants and finds them by name. The returned
 * references and the string views inside them stay valid for the whole run.
 */
#include "engine/base/CultureInfo.h"

#include <string>

#include "engine/base/Exceptions.h"

namespace engine {

namespace {
// The initialisers are positional: name, short date, long date, short time, long time, month-day,
// year-month.
constexpr CultureInfo kInvariant{"", "MM/dd/yyyy", "dddd, dd MMMM yyyy", "HH:mm", "HH:mm:ss", "MMMM dd", "yyyy MMMM"};
constexpr CultureInfo kEnglishUs{"en-US", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm tt", "h:mm:ss tt", "MMMM d", "MMMM yyyy"};

// Folds only ASCII letters, so "EN-us" matches "en-US". The length test comes first because the
// loop indexes b by a's size.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}
}  // namespace

const CultureInfo& CultureInfo::InvariantCulture() { return kInvariant; }

const CultureInfo& CultureInfo::GetCultureInfo(std::string_view name) {
    if (name.empty()) return kInvariant;
    if (SameName(name, kEnglishUs.Name)) return kEnglishUs;
    throw ArgumentException("Culture is not supported. (Parameter 'name')\n" + std::string(name) +
                            " is an invalid culture identifier.");
}

}  // namespace engine
