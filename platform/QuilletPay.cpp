/*
 * Holds the process-wide payment debug switch, off until set, and logs each SetDebug call with its
 * value.
 */
#include "platform/QuilletPay.h"

#include "engine/core/Log.h"

namespace Vantor::Pay {

QuilletPay& QuilletPay::Instance() {
    static QuilletPay instance;
    return instance;
}

void QuilletPay::SetDebug(bool on) {
    debug_ = on;
    engine::Log::Info(std::string("[QuilletPay] SetDebug ") + (on ? "true" : "false"));
}

}  // namespace Vantor::Pay
