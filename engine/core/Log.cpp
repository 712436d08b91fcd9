/*
 * Sends log lines to stderr, when enabled, and to registered sinks, with all state in one
 * process-wide LogState. The level helpers and both Exception overloads hand their text to Write,
 * which prints first and then calls the sinks in the order added, under the state's mutex.
 * LogCapture is one such sink: it registers itself on construction, copies entries into its own
 * vector and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

#include "engine/base/Exceptions.h"

namespace engine {
namespace {

struct SinkSlot {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::mutex mutex;
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    // Atomic because Write reads it before taking the mutex.
    std::atomic<bool> console{true};
    LogEntry entry{LogLevel::Info, {}};  // handed to the sinks; its room kept from line to line
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Exception: return "Exception";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // A string_view need not end in a zero byte, so its length is passed to fprintf explicitly.
    if (s.console.load(std::memory_order_relaxed))
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
    std::lock_guard lock(s.mutex);
    if (s.sinks.empty()) return;  // no entry to make: a line nobody hears allocates nothing
    s.entry.level = level;
    s.entry.text.assign(text);
    // Sinks run with the mutex held, so a sink must not log or add or remove sinks: std::mutex is
    // not recursive. The next line overwrites the entry, so a sink copies what it wants to keep.
    for (auto& slot : s.sinks) slot.sink(s.entry);
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Exception(const std::exception& e) {
    const char* kind = "std::exception";
    // Qualified because plain Exception names the member functions here.
    if (auto* ours = dynamic_cast<const engine::Exception*>(&e)) kind = ours->TypeName();
    Write(LogLevel::Exception, std::string(kind) + ": " + e.what());
}

void Log::Exception(std::exception_ptr e) {
    if (!e) return;
    try {
        // Rethrowing gives the stored exception a type to catch, so the other overload can log its
        // kind and message.
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Exception(ex);
    } catch (...) {
        Write(LogLevel::Exception, "unknown exception");
    }
}

void Log::SetConsole(bool enabled) { State().console.store(enabled); }

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids are not reused, so removing the same id twice does nothing the second time.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkSlot& slot) { return slot.id == id; });
}

LogCapture::LogCapture() {
    id_ = Log::AddSink([this](const LogEntry& e) {
        std::lock_guard lock(mutex_);
        entries_.push_back(e);
    });
}

// RemoveSink waits for the log mutex, so no Write is still calling the lambda when the members go
// away.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view part) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.text.find(part) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view part) const {
    std::lock_guard lock(mutex_);
    for (auto& e : entries_)
        if (e.level == level && e.text.find(part) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
