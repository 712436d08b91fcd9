#pragma once
// Exception kinds of the managed runtime the client's behaviour is described in.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // Name of the exception kind, e.g. "ArgumentException".
    virtual const char* TypeName() const noexcept { return "Exception"; }
};

#define ENGINE_DEFINE_EXCEPTION(Name, Base, DefaultMessage)                          \
    class Name : public Base {                                                       \
    public:                                                                          \
        Name() : Base(DefaultMessage) {}                                             \
        explicit Name(const std::string& message) : Base(message) {}                 \
        const char* TypeName() const noexcept override { return #Name; }             \
    };

ENGINE_DEFINE_EXCEPTION(SystemException, Exception, "System error.")
ENGINE_DEFINE_EXCEPTION(ArgumentException, SystemException, "Value does not fall within the expected range.")
ENGINE_DEFINE_EXCEPTION(ArgumentNullException, ArgumentException, "Value cannot be null.")
ENGINE_DEFINE_EXCEPTION(ArgumentOutOfRangeException, ArgumentException, "Specified argument was out of the range of valid values.")
ENGINE_DEFINE_EXCEPTION(InvalidOperationException, SystemException, "Operation is not valid due to the current state of the object.")
ENGINE_DEFINE_EXCEPTION(KeyNotFoundException, SystemException, "The given key was not present in the dictionary.")
ENGINE_DEFINE_EXCEPTION(FormatException, SystemException, "One of the identified items was in an invalid format.")
ENGINE_DEFINE_EXCEPTION(ArithmeticException, SystemException, "Overflow or underflow in the arithmetic operation.")
ENGINE_DEFINE_EXCEPTION(OverflowException, ArithmeticException, "Arithmetic operation resulted in an overflow.")
ENGINE_DEFINE_EXCEPTION(NotSupportedException, SystemException, "Specified method is not supported.")
ENGINE_DEFINE_EXCEPTION(NotImplementedException, SystemException, "The method or operation is not implemented.")
ENGINE_DEFINE_EXCEPTION(TimeoutException, SystemException, "The operation has timed out.")
ENGINE_DEFINE_EXCEPTION(IOException, SystemException, "I/O error occurred.")
ENGINE_DEFINE_EXCEPTION(OperationCanceledException, SystemException, "The operation was canceled.")
ENGINE_DEFINE_EXCEPTION(NullReferenceException, SystemException, "Object reference not set to an instance of an object.")
ENGINE_DEFINE_EXCEPTION(IndexOutOfRangeException, SystemException, "Index was outside the bounds of the array.")
ENGINE_DEFINE_EXCEPTION(InvalidCastException, SystemException, "Specified cast is not valid.")

#undef ENGINE_DEFINE_EXCEPTION

}  // namespace engine
