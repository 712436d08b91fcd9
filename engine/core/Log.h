#pragma once
// The engine log: levels, a console sink and capture sinks for tests. Thread-safe.
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // Logs an exception with its kind and message.
    static void Exception(const std::exception& e);
    static void Exception(std::exception_ptr e);
    static void Write(LogLevel level, std::string_view text);

    // The console sink writes to stderr; on by default.
    static void SetConsole(bool enabled);
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log entry while alive; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Texts(LogLevel level) const;
    // True when some entry's text contains `part`.
    bool Contains(std::string_view part) const;
    bool Contains(LogLevel level, std::string_view part) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
    int id_;
};

const char* ToString(LogLevel level);

}  // namespace engine
