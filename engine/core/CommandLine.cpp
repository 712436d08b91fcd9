/*
 * Turns arguments into name and value pairs, checking each against a table of options and throwing
 * ArgumentException at the first that does not fit. Lookups then search those pairs by name, with
 * or without leading dashes. One process-wide line starts empty and is replaced whole by
 * SetCurrent, so that call has to come before code that reads options through Current.
 */
#include "engine/core/CommandLine.h"

#include <charconv>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

std::string_view Bare(std::string_view name) {
    while (!name.empty() && name.front() == '-') name.remove_prefix(1);
    return name;
}

// The result points into options, so it is valid only while that vector lives unchanged.
const CommandLineOption* FindOption(const std::vector<CommandLineOption>& options, std::string_view name) {
    for (auto& o : options)
        if (o.name == name) return &o;
    return nullptr;
}

CommandLine& CurrentLine() {
    static CommandLine line;
    return line;
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, const std::vector<CommandLineOption>& options) {
    CommandLine line;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // The size check also rejects a lone "--", which would leave an empty name.
        if (arg.size() < 3 || arg.substr(0, 2) != "--")
            throw ArgumentException("unexpected argument '" + std::string(arg) + "'");
        std::string_view body = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--name=a=b" gives the value "a=b"; "--name=" gives a
        // present but empty value, which the checks below reject.
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            inlineValue = std::string(body.substr(eq + 1));
            body = body.substr(0, eq);
        }
        const CommandLineOption* option = FindOption(options, body);
        if (!option) throw ArgumentException("unknown option '--" + std::string(body) + "'");
        std::string value;
        if (option->kind == CommandLineOption::Kind::Flag) {
            if (inlineValue) throw ArgumentException("option '--" + option->name + "' takes no value");
        } else {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing i consumes the next argument as the value, so the loop does not read
                // it as an option; it is taken as it stands, even with leading dashes.
                value = args[++i];
            } else {
                throw ArgumentException("option '--" + option->name + "' needs a value");
            }
            if (option->kind == CommandLineOption::Kind::Count) {
                int64_t n = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
                // from_chars stops at the first character that is not part of the number, so "12x"
                // parses as 12 and is caught by the end check; a number too large for int64_t is
                // caught through ec.
                if (value.empty() || ec != std::errc() || end != value.data() + value.size() || n < 0)
                    throw ArgumentException("option '--" + option->name + "' expects a whole number >= 0, got '" +
                                            value + "'");
            } else if (value.empty()) {
                throw ArgumentException("option '--" + option->name + "' needs a non-empty value");
            }
        }
        // A repeated option overwrites its earlier value, so the last one wins and values_ holds
        // one entry per name.
        bool replaced = false;
        for (auto& [name, v] : line.values_)
            if (name == option->name) {
                v = value;
                replaced = true;
            }
        if (!replaced) line.values_.emplace_back(option->name, value);
    }
    return line;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv, const std::vector<CommandLineOption>& options) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is conventionally the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, options);
}

std::string CommandLine::Usage(std::string_view program, const std::vector<CommandLineOption>& options) {
    std::string out = "usage: " + std::string(program);
    for (auto& o : options) {
        out += " [--" + o.name;
        if (o.kind != CommandLineOption::Kind::Flag) out += " " + (o.valueName.empty() ? std::string("VALUE") : o.valueName);
        out += "]";
    }
    out += "\n";
    for (auto& o : options) {
        std::string left = "  --" + o.name;
        if (o.kind != CommandLineOption::Kind::Flag) left += " " + (o.valueName.empty() ? std::string("VALUE") : o.valueName);
        // Help texts line up at column 24; a left part of 24 characters or more gets two spaces
        // instead.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        out += left + o.help + "\n";
    }
    return out;
}

bool CommandLine::Has(std::string_view name) const {
    name = Bare(name);
    for (auto& [n, v] : values_)
        if (n == name) return true;
    return false;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
    name = Bare(name);
    for (auto& [n, v] : values_)
        if (n == name) return v;
    return std::nullopt;
}

int64_t CommandLine::Count(std::string_view name, int64_t fallback) const {
    auto v = Value(name);
    if (!v) return fallback;
    // Parse has already checked Count values. A flag's empty value leaves n untouched, so the
    // fallback is returned for it too.
    int64_t n = fallback;
    std::from_chars(v->data(), v->data() + v->size(), n);
    return n;
}

void CommandLine::SetCurrent(CommandLine line) { CurrentLine() = std::move(line); }
const CommandLine& CommandLine::Current() { return CurrentLine(); }

}  // namespace engine
