#include "data/configurator/PublishConfigResult.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonParse.h"
#include "engine/base/ReflectJson.h"

namespace {

int32_t ReadInt32(const nlohmann::ordered_json& j, const char* what) {
    if (!j.is_number_integer()) throw engine::FormatException(std::string("publish result: ") + what + " is not an integer");
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw engine::FormatException(std::string("publish result: ") + what + " is out of range");
    return int32_t(v);
}

// The plain publish result read straight from its text, without a tree. It gives up (nullopt)
// on anything else: text that is not JSON, a missing or mistyped member, a repeated key, a
// number that is not an integer, a member key matched only ignoring case; the tree read then
// decides (and reports) what such a text is.
class DirectReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    static std::optional<PublishConfigResult> Read(std::string_view text) {
        DirectReader reader;
        if (!nlohmann::json::sax_parse(text, &reader) || !reader.sawMetaMap_) return std::nullopt;
        return std::move(reader.result_);
    }

    bool null() override {
        if (skip_ > 0) return Skipped();
        switch (next_) {
            case Next::Code:
            case Next::ControllerVersion: return Took();
            case Next::Member:
                if (member_ == kModelName || member_ == kDownloadUrl) {
                    Text(member_).reset();
                    return Took();
                }
                return false;
            case Next::Skip: return Took();
            default: return false;
        }
    }
    bool boolean(bool) override { return Scalar(); }
    bool number_integer(number_integer_t value) override { return Integer(value); }
    bool number_unsigned(number_unsigned_t value) override {
        return value <= uint64_t(INT32_MAX) ? Integer(int64_t(value)) : Scalar();
    }
    bool number_float(number_float_t, const string_t&) override { return Scalar(); }
    bool binary(binary_t&) override { return false; }
    bool string(string_t& value) override {
        if (skip_ > 0) return Skipped();
        if (next_ == Next::Msg) {
            result_.msg = value;
            return Took();
        }
        if (next_ == Next::Member && (member_ == kModelName || member_ == kDownloadUrl)) {
            Text(member_) = value;
            return Took();
        }
        return Scalar();
    }

    bool start_object(std::size_t) override {
        if (skip_ > 0 || next_ == Next::Skip) return Nest();
        switch (next_) {
            case Next::Top: level_ = Level::Top; break;
            case Next::Data: level_ = Level::Data; break;
            case Next::MetaMap: level_ = Level::MetaMap; sawMetaMap_ = true; break;
            case Next::Entry: level_ = Level::Entry; seen_ = 0; break;
            default: return false;
        }
        next_ = Next::Key;
        return true;
    }
    bool start_array(std::size_t) override { return skip_ > 0 || next_ == Next::Skip ? Nest() : false; }
    bool end_array() override { return Unnest(); }
    bool end_object() override {
        if (skip_ > 0) return Unnest();
        // Back to the enclosing object's keys.
        switch (level_) {
            case Level::Entry: level_ = Level::MetaMap; break;
            case Level::MetaMap: level_ = Level::Data; break;
            case Level::Data: level_ = Level::Top; break;
            case Level::Top: level_ = Level::None; break;
            case Level::None: return false;
        }
        next_ = level_ == Level::None ? Next::End : Next::Key;
        return true;
    }

    bool key(string_t& name) override {
        if (skip_ > 0) return true;
        switch (level_) {
            case Level::Top:
                if (name == "code") return Once(0, Next::Code);
                if (name == "msg") return Once(1, Next::Msg);
                if (name == "data") return Once(2, Next::Data);
                next_ = Next::Skip;
                return true;
            case Level::Data:
                if (name == "metaMap") return Once(3, Next::MetaMap);
                if (name == "controllerVersion") return Once(4, Next::ControllerVersion);
                next_ = Next::Skip;
                return true;
            case Level::MetaMap:
                for (const auto& entry : result_.data.metaMap)
                    if (entry.first == name) return false;
                if (result_.data.metaMap.empty()) result_.data.metaMap.reserve(16);
                result_.data.metaMap.emplace_back(name, ConfigVersion{});
                next_ = Next::Entry;
                return true;
            case Level::Entry:
                for (int i = 0; i < kMembers; ++i) {
                    if (name == kMemberNames[i]) {
                        if (seen_ & (1u << i)) return false;
                        seen_ |= 1u << i;
                        member_ = i;
                        next_ = Next::Member;
                        return true;
                    }
                    if (SameIgnoringCase(name, kMemberNames[i])) return false;
                }
                next_ = Next::Skip;
                return true;
            case Level::None: return false;
        }
        return false;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class Level { None, Top, Data, MetaMap, Entry };
    enum class Next { Top, Key, Code, Msg, Data, MetaMap, ControllerVersion, Entry, Member, Skip, End };
    static constexpr int kMembers = 6;
    static constexpr int kModelName = 0, kLatestVersion = 1, kMinVersion = 2, kDownloadUrl = 3, kUrlType = 4,
                         kPriority = 5;
    static constexpr std::string_view kMemberNames[kMembers] = {"modelName",   "latestVersion", "minVersion",
                                                                "downloadUrl", "urlType",       "priority"};

    static bool SameIgnoringCase(std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    }

    ConfigVersion& Entry() { return result_.data.metaMap.back().second; }
    std::optional<std::string>& Text(int member) {
        return member == kModelName ? Entry().modelName : Entry().downloadUrl;
    }

    // A key of the top or data object, taken once.
    bool Once(int bit, Next next) {
        if (seenTop_ & (1u << bit)) return false;
        seenTop_ |= 1u << bit;
        next_ = next;
        return true;
    }
    bool Took() {
        next_ = Next::Key;
        return true;
    }
    bool Skipped() { return true; }
    // A value no member takes as it is: ignored when skipped, else the tree read decides.
    bool Scalar() {
        if (skip_ > 0) return Skipped();
        return next_ == Next::Skip ? Took() : false;
    }
    bool Integer(int64_t value) {
        if (skip_ > 0) return Skipped();
        if (value < INT32_MIN || value > INT32_MAX) return Scalar();
        const auto v = int32_t(value);
        switch (next_) {
            case Next::Code: result_.code = v; return Took();
            case Next::ControllerVersion: result_.data.controllerVersion = v; return Took();
            case Next::Member:
                switch (member_) {
                    case kLatestVersion: Entry().latestVersion = v; return Took();
                    case kMinVersion: Entry().minVersion = v; return Took();
                    case kUrlType: Entry().urlType = v; return Took();
                    case kPriority: Entry().priority = v; return Took();
                    default: return false;
                }
            case Next::Skip: return Took();
            default: return false;
        }
    }
    bool Nest() {
        ++skip_;
        return true;
    }
    bool Unnest() {
        if (skip_ == 0) return false;
        if (--skip_ == 0) next_ = Next::Key;
        return true;
    }

    PublishConfigResult result_;
    Level level_ = Level::None;
    Next next_ = Next::Top;
    int member_ = 0;
    uint32_t seen_ = 0, seenTop_ = 0;
    int skip_ = 0;
    bool sawMetaMap_ = false;
};

}  // namespace

PublishConfigResult PublishConfigResult::Parse(std::string_view text) {
    if (int64_t(text.size()) > ConfigLoader::kMaxContentBytes)
        throw engine::FormatException("publish result is larger than 64 MiB");
    if (!configurator_detail::WithinDepth(text)) throw engine::FormatException("JSON nesting is deeper than 128.");
    if (auto direct = DirectReader::Read(text)) return std::move(*direct);
    nlohmann::ordered_json j;
    try {
        j = engine::ParseOrderedJson(text);
    } catch (const nlohmann::json::exception& e) {
        throw engine::FormatException(std::string("publish result is not JSON: ") + e.what());
    }
    if (!j.is_object()) throw engine::FormatException("publish result is not a JSON object");
    PublishConfigResult r;
    if (auto it = j.find("code"); it != j.end() && !it->is_null()) r.code = ReadInt32(*it, "\"code\"");
    if (auto it = j.find("msg"); it != j.end() && it->is_string()) r.msg = it->get<std::string>();
    auto data = j.find("data");
    if (data == j.end() || !data->is_object()) throw engine::FormatException("publish result has no \"data\" object");
    auto meta = data->find("metaMap");
    if (meta == data->end() || !meta->is_object())
        throw engine::FormatException("publish result has no \"data.metaMap\" object");
    r.data.metaMap.reserve(meta->size());
    for (auto it = meta->begin(); it != meta->end(); ++it) {
        ConfigVersion v;
        try {
            engine::FromJsonDocument(it.value(), v);
        } catch (const std::exception& e) {
            throw engine::FormatException("publish result: metaMap." + it.key() + ": " + e.what());
        }
        r.data.metaMap.emplace_back(it.key(), std::move(v));
    }
    if (auto it = data->find("controllerVersion"); it != data->end() && !it->is_null())
        r.data.controllerVersion = ReadInt32(*it, "\"controllerVersion\"");
    return r;
}

std::shared_ptr<ConfigVersions> PublishConfigResult::ConvertToLocalConfigVersions() && {
    auto versions = std::make_shared<ConfigVersions>();
    versions->data->reserve(data.metaMap.size());
    for (auto& [name, meta] : data.metaMap) {
        versions->data->push_back(std::move(meta));
        versions->data->back().modelName = std::move(name);
    }
    versions->controllerVersion = std::to_string(data.controllerVersion);
    return versions;
}

std::shared_ptr<ConfigVersions> PublishConfigResult::ConvertToLocalConfigVersions() const& {
    return PublishConfigResult(*this).ConvertToLocalConfigVersions();
}
