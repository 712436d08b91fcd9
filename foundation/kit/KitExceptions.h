#pragma once
// Error kinds of the base kit that the engine's exception set does not have.
#include <string>

#include "engine/base/Exceptions.h"

namespace kit {

// A value is not of the type it was read as.
class InvalidCastException : public engine::SystemException {
public:
    InvalidCastException() : engine::SystemException("Specified cast is not valid.") {}
    explicit InvalidCastException(const std::string& message) : engine::SystemException(message) {}
    const char* TypeName() const noexcept override { return "InvalidCastException"; }
};

}  // namespace kit
