#pragma once
// Command-line options: a parser against a table of options, and the process-wide parsed line
// that engine code reads by option name (Get("data-dir") or Get("--data-dir")).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct CommandLineOption {
    enum class Kind { Flag, Value, Count };  // Count: a whole number >= 0
    std::string name;                        // without the leading "--"
    Kind kind = Kind::Flag;
    std::string valueName;                   // shown in the usage, e.g. "PATH"
    std::string help;
};

class CommandLine {
public:
    CommandLine() = default;

    // Accepts "--name value" and "--name=value". Throws ArgumentException with a one-line reason
    // (unknown option, missing or malformed value, a stray argument).
    static CommandLine Parse(const std::vector<std::string>& args, const std::vector<CommandLineOption>& options);
    static CommandLine Parse(int argc, const char* const* argv, const std::vector<CommandLineOption>& options);
    static std::string Usage(std::string_view program, const std::vector<CommandLineOption>& options);

    bool Has(std::string_view name) const;
    std::optional<std::string> Value(std::string_view name) const;
    // A Count option's value; `fallback` when absent.
    int64_t Count(std::string_view name, int64_t fallback) const;

    // The process-wide command line (empty until the app sets it).
    static void SetCurrent(CommandLine line);
    static const CommandLine& Current();
    static std::optional<std::string> Get(std::string_view name) { return Current().Value(name); }
    static bool HasFlag(std::string_view name) { return Current().Has(name); }

private:
    std::vector<std::pair<std::string, std::string>> values_;  // flags have an empty value
};

}  // namespace engine
