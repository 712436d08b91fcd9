// Tables from outside: a read gives records or fails with one of the runtime's exceptions
// (naming the line); never a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv/CsvHelper.h"
#include "engine/base/Exceptions.h"

namespace fuzzcsv {

enum class Color { Red, Green, Blue };
ENGINE_REFLECT_ENUM(Color, Red, Green, Blue)

struct Every {
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    std::string s;
    char16_t c = 0;
    uint8_t u8 = 0;
    int8_t i8 = 0;
    bool b = false;
    Color e = Color::Red;
    std::vector<int32_t> ints;
    std::vector<std::string> texts;
    std::vector<Color> colors;
    std::optional<double> maybe;
};
ENGINE_REFLECT(Every, ENGINE_FIELD(i32), ENGINE_FIELD(u32), ENGINE_FIELD(i16), ENGINE_FIELD(u16), ENGINE_FIELD(i64),
               ENGINE_FIELD(u64), ENGINE_FIELD(f), ENGINE_FIELD(d), ENGINE_FIELD(s), ENGINE_FIELD(c), ENGINE_FIELD(u8),
               ENGINE_FIELD(i8), ENGINE_FIELD(b), ENGINE_FIELD(e), ENGINE_FIELD(ints), ENGINE_FIELD(texts),
               ENGINE_FIELD(colors), ENGINE_FIELD(maybe).Attr(CsvHandle::WriteValueAttribute("m")))

}  // namespace fuzzcsv

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto rows = CsvHandle::CsvHelper::ReadContent<fuzzcsv::Every>(text, '#');
        // Every record comes from one non-blank line after the title.
        if (rows.size() > size) std::abort();
    } catch (const engine::Exception&) {
    }
    try {
        (void)CsvHandle::CsvHelper::ReadLine(text);
        (void)CsvHandle::CsvHelper::SpiltArray(text);
    } catch (const engine::Exception&) {
    }
    return 0;
}
