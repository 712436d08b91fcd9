#pragma once
// Numeric formatting primitives behind engine::Format and engine::ToString.
#include <cstdint>
#include <string_view>

#include "engine/base/Format.h"

namespace engine::detail {

// Integer of the given bit width (8, 16, 32, 64); hexadecimal output of a negative value uses
// the two's complement of that width.
void AppendInteger(StrBuf& out, std::uint64_t magnitude, bool negative, int bits, std::string_view format);
void AppendDouble(StrBuf& out, double value, std::string_view format);
void AppendFloat(StrBuf& out, float value, std::string_view format);

}  // namespace engine::detail
