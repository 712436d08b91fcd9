/*
 * Turns one server push into up to two analytics reports. OnStatEvent hands the same value to both
 * reporters under separate names, so the server skips either side by leaving its name empty. Both
 * take their number text from FormatValue, which does not depend on the locale.
 */
#include "game/app/StatEventRelay.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/PlatformAPI.h"
#include "proto/game/response.pb.h"

using Com::Vantor::Platform::PlatformAPI;

void StatEventRelay::OnStatEvent(const ws_proto::GeneralMsgData& message) {
    response::StatEvent event;
    if (!event.ParseFromString(message.data())) {
        engine::Log::Error("analytics: " + message.event() + " does not decode; dropped");
        return;
    }
    ReportFacebook(event.facebook(), event.value());
    ReportFirebase(event.firebase(), event.value());
}

void StatEventRelay::ReportFacebook(const std::string& eventName, double value) {
    if (eventName.empty()) return;
    if (eventName == "fb_mobile_purchase")
        PlatformAPI::API().RecordPurchaseSuccess(FormatValue(value), std::nullopt);
    else
        PlatformAPI::API().RecordFbAppEvent(eventName, FormatValue(value), std::nullopt);
}

void StatEventRelay::ReportFirebase(const std::string& eventName, double value) {
    if (eventName.empty()) return;
    // JSON has no non-finite numbers.
    const std::string number = std::isfinite(value) ? FormatValue(value) : "null";
    PlatformAPI::API().ReportEventByFireBase(eventName, "{\"value\":" + number + "}");
}

std::string StatEventRelay::FormatValue(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 suffice. to_chars writes no
    // terminator, hence the string built from the range.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}
