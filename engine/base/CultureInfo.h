#pragma once
// The cultures dates are written in: the invariant culture and "en-US". Both use the English month
// and day names ("MMM" is "Jan" .. "Dec"), "AM"/"PM", '/' and ':'; they differ in the standard
// patterns ("d" is "MM/dd/yyyy" invariant, "M/d/yyyy" in "en-US").
#include <string_view>

namespace engine {

struct CultureInfo {
    std::string_view Name;
    std::string_view ShortDatePattern;
    std::string_view LongDatePattern;
    std::string_view ShortTimePattern;
    std::string_view LongTimePattern;
    std::string_view MonthDayPattern;
    std::string_view YearMonthPattern;

    static const CultureInfo& InvariantCulture();
    // By name, case-insensitively ("" is the invariant culture); another name is an
    // ArgumentException ("Culture is not supported.").
    static const CultureInfo& GetCultureInfo(std::string_view name);
};

}  // namespace engine
