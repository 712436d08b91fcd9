#pragma once
// The kind-specific payloads of exposures, read from `ExposureData.ext`. The text comes from
// other players (a gift's sender) or the server, so each decoder checks what it reads: a payload
// that is not Base64, does not parse, names no gift or prop, holds more than kMaxGiftItems items,
// an item whose key does not fit in 32 bits or a negative count, is refused (none) and logged
// with the exposure id.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "proto/public/public.pb.h"

namespace ExposurePayloads {

inline constexpr int kMaxGiftItems = 100;
inline constexpr size_t kMaxTextBytes = 16 * 1024;

std::optional<public_::GiftExposureExt> DecodeGift(std::string_view exposureId, std::string_view ext);
std::optional<public_::ToolExposureExt> DecodeProp(std::string_view exposureId, std::string_view ext);
// The toy's payload is the text itself; an empty or oversized text is refused.
std::optional<std::string> DecodeToy(std::string_view exposureId, std::string_view ext);

}  // namespace ExposurePayloads
