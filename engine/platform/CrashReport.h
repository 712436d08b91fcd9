#pragma once
// The crash reporter's user metadata (key → text), kept as data and logged. Main thread.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CrashReport {
public:
    static void SetUserMetadata(std::string_view key, std::string_view value);
    static std::optional<std::string> GetUserMetadata(std::string_view key);
    static void Clear();
};

}  // namespace engine
