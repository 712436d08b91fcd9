/*
 * Passes each event straight to one replaceable observer and drops it while none is set.
 */
#include "platform/AnalyticsUtil.h"

namespace {
AnalyticsUtil::Observer& Sink() {
    // Function-local, so it is constructed on first use, even during static initialisation.
    static AnalyticsUtil::Observer observer;
    return observer;
}
}  // namespace

void AnalyticsUtil::SendEvent(const std::string& name, const std::optional<std::string>& parameter,
                              const std::optional<std::string>& extra) {
    if (Sink()) Sink()(name, parameter, extra);
}

void AnalyticsUtil::SetObserver(Observer observer) { Sink() = std::move(observer); }
