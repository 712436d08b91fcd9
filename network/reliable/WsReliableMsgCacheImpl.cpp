#include "network/reliable/WsReliableMsgCacheImpl.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Hash.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace Social::WS {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The first line of a file written with a whole-file check: the base64 text of
// "Format:2;Count:<records>;Sum:<SHA-256 hex of every byte after this line>".
constexpr std::string_view kFormatPrefix = "Format:2;";

std::string HeaderText(size_t count, std::string_view body) {
    std::string text;
    text.reserve(kFormatPrefix.size() + 32 + 64);
    text += kFormatPrefix;
    text += "Count:";
    text += std::to_string(count);
    text += ";Sum:";
    text += engine::Sha256Hex(body);
    return text;
}

int32_t ParseInt32(const std::string& text) {
    int32_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        throw engine::FormatException("not a 32-bit decimal integer: " + text);
    return value;
}

}  // namespace

void WsReliableMsgCacheImpl::Setup(const std::string& userId) { InitDirectory(userId); }

void WsReliableMsgCacheImpl::InitDirectory(const std::string& userId) {
    if (userId.find('/') != std::string::npos) throw engine::ArgumentException("user id is not a folder name: " + userId);
    std::string folder = engine::Paths::ResolveUnder(engine::Paths::PersistentDataPath(), userId);
    savePath_ = folder + "/" + FileName;
    if (!engine::Directory::Exists(folder)) engine::Directory::Create(folder);
}

void WsReliableMsgCacheImpl::InsertOrReplaceAll(const std::vector<TopicData>& items) { Save(items); }

std::vector<TopicData> WsReliableMsgCacheImpl::Query() { return Load(); }

void WsReliableMsgCacheImpl::Save(const std::vector<TopicData>& topicDataList) {
    if (savePath_.empty()) {
        engine::Log::Warning("reliable counters not saved: the store has no user");
        return;
    }
    // The file is built in kept buffers: a record's text fits on the stack, its Base64 goes
    // straight into the body.
    std::string& body = body_;
    body.clear();
    for (const TopicData& item : topicDataList) {
        char record[64];
        engine::Base64::EncodeAppend(SerializeInto(item, record), body);
        body += '\n';
    }
    std::string& text = text_;
    text.clear();
    engine::Base64::EncodeAppend(HeaderText(topicDataList.size(), body), text);
    text += '\n';
    text += body;
    engine::File::WriteAllTextAtomic(savePath_, text);
}

std::vector<TopicData> WsReliableMsgCacheImpl::Load() {
    if (savePath_.empty() || !engine::File::Exists(savePath_)) return {};
    std::string text = engine::File::ReadAllText(savePath_);
    std::vector<TopicData> records;
    // Every line ends with a line feed as written: a last line without one was cut short.
    std::string damage;
    if (!text.empty() && text.back() != '\n') damage = "the last line is incomplete";
    std::vector<std::string> lines = Split(text, '\n');
    lines.pop_back();  // after the last line feed
    // A file with a header line holds the count and checksum of the lines after it, so a cut
    // between two lines is seen; a file without one (the earlier form) has only its lines.
    size_t first = 0;
    if (damage.empty() && !lines.empty()) {
        std::string header;
        try {
            header = FromBase64(lines[0]);
        } catch (const std::exception&) {
        }
        if (header.rfind(kFormatPrefix, 0) == 0) {
            first = 1;
            std::string_view body(text);
            body.remove_prefix(lines[0].size() + 1);
            if (header != HeaderText(lines.size() - 1, body)) damage = "the lines do not match the header's count and sum";
        }
    }
    for (size_t i = first; i < lines.size() && damage.empty(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            records.push_back(DeserializeObject(FromBase64(line)));
        } catch (const std::exception& e) {
            damage = "line " + std::to_string(i + 1) + ": " + e.what();
        }
    }
    if (!damage.empty()) {
        // A damaged file is no file: its topics start over and resync from the server.
        engine::Log::Warning("ignored damaged reliable counters " + savePath_ + " (" + damage + ")");
        return {};
    }
    return records;
}

std::string WsReliableMsgCacheImpl::SerializeObject(const TopicData& obj) {
    char record[64];
    return std::string(SerializeInto(obj, record));
}

std::string_view WsReliableMsgCacheImpl::SerializeInto(const TopicData& obj, char (&out)[64]) {
    char* at = out;
    const auto put = [&](std::string_view name, int32_t value) {
        at = std::copy(name.begin(), name.end(), at);
        at = std::to_chars(at, out + sizeof out, value).ptr;
    };
    put("Id:", obj.Id);
    put(";Local:", obj.Local);
    put(";Server:", obj.Server);
    return {out, size_t(at - out)};
}

TopicData WsReliableMsgCacheImpl::DeserializeObject(const std::string& serializedData) {
    TopicData record;
    bool id = false, local = false, server = false;
    for (const std::string& piece : Split(serializedData, ';')) {
        if (piece.empty()) continue;
        std::vector<std::string> parts = Split(piece, ':');
        if (parts.size() < 2) continue;
        if (parts[0] == "Id") {
            record.Id = ParseInt32(parts[1]);
            id = true;
        } else if (parts[0] == "Local") {
            record.Local = ParseInt32(parts[1]);
            local = true;
        } else if (parts[0] == "Server") {
            record.Server = ParseInt32(parts[1]);
            server = true;
        }
    }
    if (!id || !local || !server)
        throw engine::FormatException("record without " + std::string(!id ? "Id" : !local ? "Local" : "Server") + ": " +
                                      serializedData);
    return record;
}

std::string WsReliableMsgCacheImpl::ToBase64(const std::string& str) { return engine::Base64::Encode(str); }

std::string WsReliableMsgCacheImpl::FromBase64(const std::string& str) {
    std::string bytes = engine::Base64::Decode(str);
    // Only the text the encoder writes: no white space, no stray bits in the last character.
    if (engine::Base64::Encode(bytes) != str) throw engine::FormatException("not whole Base64 text: " + str);
    return bytes;
}

}  // namespace Social::WS
