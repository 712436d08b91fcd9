#pragma once
// The runtime's invalid-program error (raised without a message of the caller's).
#include "engine/base/Exceptions.h"

namespace engine {

class InvalidProgramException : public SystemException {
public:
    InvalidProgramException() : SystemException("Common Language Runtime detected an invalid program.") {}
    explicit InvalidProgramException(const std::string& message) : SystemException(message) {}
    const char* TypeName() const noexcept override { return "InvalidProgramException"; }
};

}  // namespace engine
