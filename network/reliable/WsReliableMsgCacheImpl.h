#pragma once
// File store of one user's per-topic counters: the persistent data folder, then "/<userId>",
// then the file "UmVsaWFibGU=". One line per record, each the base64 text of
// "Id:{0};Local:{1};Server:{2}", after a first line that is the base64 text of
// "Format:2;Count:<records>;Sum:<SHA-256 hex of the record lines>". The file is replaced
// atomically and read strictly: a header that does not match its lines (a file cut between two
// lines), a line that is not whole Base64, a record without one of its three properties or with
// a value that is not a decimal integer, or a last line without its line feed makes the file
// damaged, and a damaged file reads as no file (with a warning), so its topics resync from the
// server. A file without the header line (written before it existed) is read line by line as
// before. Main thread only; synchronous.
#include <string>
#include <string_view>
#include <vector>

#include "network/reliable/ReliableCacheInterface.h"

namespace Social::WS {

using Vantor::server_message_process::Core::TopicData;

class WsReliableMsgCacheImpl : public Vantor::server_message_process::Core::ReliableCacheInterface {
public:
    static constexpr const char* FileName = "UmVsaWFibGU=";

    // The user's id must be a plain folder name: ArgumentException otherwise.
    void Setup(const std::string& userId) override;
    void InsertOrReplaceAll(const std::vector<TopicData>& items) override;
    std::vector<TopicData> Query() override;

    const std::string& SavePath() const { return savePath_; }

    static std::string SerializeObject(const TopicData& obj);
    // SerializeObject's text written into `out` (the longest record takes 51 characters).
    static std::string_view SerializeInto(const TopicData& obj, char (&out)[64]);
    // Unknown names and pieces without ':' are ignored; a missing property, or a value that is
    // not a decimal 32-bit integer, is a FormatException.
    static TopicData DeserializeObject(const std::string& serializedData);
    static std::string ToBase64(const std::string& str);
    // FormatException for text that is not exactly what ToBase64 writes (white space included).
    static std::string FromBase64(const std::string& str);

private:
    void InitDirectory(const std::string& userId);
    void Save(const std::vector<TopicData>& topicDataList);
    std::vector<TopicData> Load();

    std::string savePath_;
    std::string body_, text_;  // Save's buffers, kept between writes
};

}  // namespace Social::WS
