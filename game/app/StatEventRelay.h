#pragma once
// "stat.event.trigger": the server decides that a statistics event happened and the relay
// forwards it to the platform's Facebook and Firebase recorders.
#include <string>

#include "proto/general_proto_msg.pb.h"

class StatEventRelay {
public:
    // Decodes a StatEvent (one that does not decode is logged and dropped), then reports it to
    // Facebook and to Firebase, in that order.
    static void OnStatEvent(const ws_proto::GeneralMsgData& message);
    // Nothing for an empty name; "fb_mobile_purchase" records a purchase of `value`, any other
    // name an app event summing `value`.
    static void ReportFacebook(const std::string& eventName, double value);
    // Nothing for an empty name; otherwise the event with {"value":<value>}.
    static void ReportFirebase(const std::string& eventName, double value);
    // The value as the platform prints a double: shortest round trip ("4.99", "2").
    static std::string FormatValue(double value);
};
