/*
 * Keeps crash metadata in one process-wide map; setting a key again replaces its text, and each
 * set is also written to the log with its value.
 */
#include "engine/platform/CrashReport.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
// std::less<> lets find() take a string_view without building a std::string first.
std::map<std::string, std::string, std::less<>>& Table() {
    static std::map<std::string, std::string, std::less<>> t;
    return t;
}
}  // namespace

void CrashReport::SetUserMetadata(std::string_view key, std::string_view value) {
    Table()[std::string(key)] = std::string(value);
    Log::Info("[CrashReport] metadata \"" + std::string(key) + "\" = \"" + std::string(value) + "\"");
}

std::optional<std::string> CrashReport::GetUserMetadata(std::string_view key) {
    auto it = Table().find(key);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

void CrashReport::Clear() { Table().clear(); }

}  // namespace engine
