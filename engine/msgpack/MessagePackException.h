#pragma once
#include <string>

#include "engine/base/Exceptions.h"

namespace engine {

// A value that cannot be written or read: truncated or mistyped bytes, nesting past the depth
// guard, a type without a formatter.
class MessagePackSerializationException : public Exception {
public:
    explicit MessagePackSerializationException(const std::string& message) : Exception(message) {}
    const char* TypeName() const noexcept override { return "MessagePackSerializationException"; }
};

}  // namespace engine
