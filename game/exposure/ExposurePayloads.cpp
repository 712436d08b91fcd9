/*
 * Turns an exposure's text into a typed payload, or into nothing when a check fails. The gift and
 * prop decoders go through one guarded parse and then test the fields that matter for their kind,
 * while the toy decoder only checks the length and copies the text. A refusal is logged and comes
 * back as an empty optional, so callers test the result and need no exception handling for a
 * failed parse.
 */
#include "game/exposure/ExposurePayloads.h"

#include <cstdint>
#include <exception>
#include <limits>

#include "engine/core/Log.h"
#include "protocol/codec/Base64Message.h"

namespace ExposurePayloads {

namespace {

void Refuse(std::string_view exposureId, std::string_view kind, std::string_view why) {
    engine::Log::Warning("Exposure " + std::string(exposureId) + ": " + std::string(kind) + " payload refused: " +
                         std::string(why));
}

template <class T>
bool Parse(T& message, std::string_view exposureId, std::string_view kind, std::string_view ext) {
    if (ext.empty()) {
        Refuse(exposureId, kind, "empty");
        return false;
    }
    // The limit counts Base64 characters, four for three bytes, so 16384 characters carry at most
    // 12288 bytes of message.
    if (ext.size() > kMaxTextBytes) {
        Refuse(exposureId, kind, "too long");
        return false;
    }
    try {
        protocol::ParseFromBase64Text(message, ext);
        return true;
    } catch (const std::exception& e) {
        Refuse(exposureId, kind, e.what());
        return false;
    }
}

}  // namespace

std::optional<public_::GiftExposureExt> DecodeGift(std::string_view exposureId, std::string_view ext) {
    public_::GiftExposureExt gift;
    if (!Parse(gift, exposureId, "gift", ext)) return std::nullopt;
    if (gift.id().empty()) {
        Refuse(exposureId, "gift", "no gift id");
        return std::nullopt;
    }
    if (gift.items_size() > kMaxGiftItems) {
        Refuse(exposureId, "gift", std::to_string(gift.items_size()) + " items");
        return std::nullopt;
    }
    for (const auto& item : gift.items()) {
        // The cast makes the sum 64 bits wide, so the range check sees the true value: id 21474836
        // with type 47 gives 2147483647 and passes, type 48 is refused. Types stop at 99 because
        // id 1 with type 100 would share the key 200 with id 2 and type 0.
        const int64_t key = static_cast<int64_t>(item.id()) * 100 + item.type();
        if (item.id() < 0 || item.type() < 0 || item.type() > 99 || key > std::numeric_limits<int32_t>::max()) {
            Refuse(exposureId, "gift", "item key out of range");
            return std::nullopt;
        }
        if (item.count() < 0) {
            Refuse(exposureId, "gift", "negative count");
            return std::nullopt;
        }
    }
    return gift;
}

std::optional<public_::ToolExposureExt> DecodeProp(std::string_view exposureId, std::string_view ext) {
    public_::ToolExposureExt prop;
    if (!Parse(prop, exposureId, "prop", ext)) return std::nullopt;
    if (prop.id() <= 0) {
        Refuse(exposureId, "prop", "no prop id");
        return std::nullopt;
    }
    return prop;
}

std::optional<std::string> DecodeToy(std::string_view exposureId, std::string_view ext) {
    if (ext.empty() || ext.size() > kMaxTextBytes) {
        Refuse(exposureId, "toy", ext.empty() ? "empty" : "too long");
        return std::nullopt;
    }
    return std::string(ext);
}

}  // namespace ExposurePayloads
