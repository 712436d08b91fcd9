#include "network/reliable/WsReliableMsgCacheImpl.h"

#include <charconv>
#include <exception>

#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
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
    std::string text;
    for (const TopicData& item : topicDataList) text += ToBase64(SerializeObject(item)) + "\n";
    engine::File::WriteAllTextAtomic(savePath_, text);
}

std::vector<TopicData> WsReliableMsgCacheImpl::Load() {
    std::vector<TopicData> records;
    if (savePath_.empty() || !engine::File::Exists(savePath_)) return records;
    std::string text = engine::File::ReadAllText(savePath_);
    std::vector<std::string> lines = Split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // after the last line feed
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            records.push_back(DeserializeObject(FromBase64(line)));
        } catch (const std::exception& e) {
            engine::Log::Warning("skipped line " + std::to_string(i + 1) + " of " + savePath_ + ": " + e.what());
        }
    }
    return records;
}

std::string WsReliableMsgCacheImpl::SerializeObject(const TopicData& obj) {
    return "Id:" + std::to_string(obj.Id) + ";Local:" + std::to_string(obj.Local) +
           ";Server:" + std::to_string(obj.Server);
}

TopicData WsReliableMsgCacheImpl::DeserializeObject(const std::string& serializedData) {
    TopicData record;
    for (const std::string& piece : Split(serializedData, ';')) {
        if (piece.empty()) continue;
        std::vector<std::string> parts = Split(piece, ':');
        if (parts.size() < 2) continue;
        if (parts[0] == "Id") {
            record.Id = ParseInt32(parts[1]);
        } else if (parts[0] == "Local") {
            record.Local = ParseInt32(parts[1]);
        } else if (parts[0] == "Server") {
            record.Server = ParseInt32(parts[1]);
        }
    }
    return record;
}

std::string WsReliableMsgCacheImpl::ToBase64(const std::string& str) { return engine::Base64::Encode(str); }

std::string WsReliableMsgCacheImpl::FromBase64(const std::string& str) { return engine::Base64::Decode(str); }

}  // namespace Social::WS
