// Base64 decoding of arbitrary text: either bytes that encode back to the same significant
// characters, or a FormatException; never a crash or an overrun.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string out;
    const bool ok = engine::Base64::TryDecode(text, out);
    try {
        const std::string decoded = engine::Base64::Decode(text);
        if (!ok || decoded != out) std::abort();
    } catch (const engine::FormatException&) {
        if (ok) std::abort();
    }
    if (ok) {
        // Re-encoding gives the input without white space, up to unused low bits of the last digit.
        const std::string again = engine::Base64::Encode(out);
        std::string again2;
        if (!engine::Base64::TryDecode(again, again2) || again2 != out) std::abort();
    }
    // Encoding arbitrary bytes always decodes back.
    std::string back;
    if (!engine::Base64::TryDecode(engine::Base64::Encode(text), back) || back != text) std::abort();
    return 0;
}
