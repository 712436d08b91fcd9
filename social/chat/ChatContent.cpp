/*
 * Turns mention, quote and card elements into JSON text and back. Writing builds an ordered JSON
 * tree and dumps it; reading first parses the text under size and depth limits, then copies member
 * by member with type checks. Elements and quoted messages call each other in turn, because a
 * quoted message can hold an element that quotes again, and a depth counter passed along ends that
 * recursion. Faults in a text surface as FormatException from the parse functions, while
 * DecodeElement catches them and reports false. Member names must stay the same in the writer and
 * the reader, since a name the reader doesn't find simply yields a default value.
 */
#include "social/chat/ChatContent.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "social/protocol/SocialProto.h"

namespace Com::Vantor::SocialSdk {

namespace {

using Json = nlohmann::ordered_json;

Json MsgToJson(const MsgStruct& m, int depth);

// depth is that of the message owning the element, 0 for an element converted on its own; only the
// step into a quoted message adds one. An absent quote is written as null, which the reader takes
// as no quote.
Json AtToJson(const AtElem& e, int depth) {
    Json j = Json::object();
    j["Text"] = e.Text;
    j["AtUserList"] = e.AtUserList;
    j["QuoteMessage"] = e.QuoteMessage ? MsgToJson(*e.QuoteMessage, depth + 1) : Json(nullptr);
    j["IsAtSelf"] = e.IsAtSelf;
    return j;
}

Json QuoteToJson(const QuoteElem& e, int depth) {
    Json j = Json::object();
    j["Text"] = e.Text;
    j["QuoteMessage"] = e.QuoteMessage ? MsgToJson(*e.QuoteMessage, depth + 1) : Json(nullptr);
    return j;
}

Json CardToJson(const ChatCardElem& e) {
    Json j = Json::object();
    j["ChatCardType"] = ChatContent::CardTypeName(e.ChatCardType);
    // Without this step a value such as 7 would go out as the string "7", which CardFromJson
    // refuses as an unknown name; as the number 7 it reads back unchanged. The assignment replaces
    // the value in place, so the member order stays.
    if (e.ChatCardType != ChatCardType::None && e.ChatCardType != ChatCardType::BattleTeam)
        j["ChatCardType"] = int32_t(e.ChatCardType);  // a value without a name is written as its number
    j["Details"] = e.Details;
    return j;
}

Json MsgToJson(const MsgStruct& m, int depth) {
    // Cuts a chain that is too long instead of failing: the messages at depths 1 to 16 are written
    // and the one at 17 becomes null. The text therefore stays readable by MsgFromJson, and a
    // chain of shared pointers that loops back on itself still ends.
    if (depth > ChatContent::MaxQuoteDepth) return nullptr;
    Json j = Json::object();
    j["ClientMsgID"] = m.ClientMsgID;
    j["CreateTime"] = m.CreateTime;
    j["SendTime"] = m.SendTime;
    j["SessionType"] = m.SessionType;
    j["SendID"] = m.SendID;
    j["RecvID"] = m.RecvID;
    j["MsgFrom"] = m.MsgFrom;
    j["ContentType"] = m.ContentType;
    j["SenderPlatformID"] = m.SenderPlatformID;
    j["GroupID"] = m.GroupID;
    j["Content"] = m.Content;
    j["Seq"] = m.Seq;
    j["IsRead"] = m.IsRead;
    j["Status"] = m.Status;
    j["AtElem"] = m.AtElem ? AtToJson(*m.AtElem, depth) : Json(nullptr);
    j["QuoteElem"] = m.QuoteElem ? QuoteToJson(*m.QuoteElem, depth) : Json(nullptr);
    j["ChatCardElem"] = m.ChatCardElem ? CardToJson(*m.ChatCardElem) : Json(nullptr);
    j["OriginContent"] = m.OriginContent;
    return j;
}

std::string Dump(const Json& j) {
    // Invalid UTF-8 (another client's bytes) is replaced, never a failure.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

[[noreturn]] void Bad(const std::string& what) { throw engine::FormatException("chat element: " + what); }

// Treats a missing member and a null one alike, so the readers below fall back to an empty string,
// 0, false or no element. The pointer refers into j and is valid only as long as j is.
const Json* Member(const Json& j, const char* name) {
    auto it = j.find(name);
    return it == j.end() || it->is_null() ? nullptr : &*it;
}

std::string Text(const Json& j, const char* name) {
    const Json* v = Member(j, name);
    if (!v) return {};
    if (!v->is_string()) Bad(std::string(name) + " is not a string");
    return v->get<std::string>();
}

template <class I>
I Integer(const Json& j, const char* name) {
    const Json* v = Member(j, name);
    if (!v) return 0;
    if (!v->is_number_integer()) Bad(std::string(name) + " is not an integer");
    // The parser holds non-negative numbers as unsigned. They are checked as uint64_t first,
    // because a value above the int64_t maximum would turn negative if it were read as signed.
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        if (u > uint64_t(std::numeric_limits<I>::max())) Bad(std::string(name) + " is out of range");
        return I(u);
    }
    int64_t s = v->get<int64_t>();
    if (s < int64_t(std::numeric_limits<I>::min()) || s > int64_t(std::numeric_limits<I>::max()))
        Bad(std::string(name) + " is out of range");
    return I(s);
}

bool Bool(const Json& j, const char* name) {
    const Json* v = Member(j, name);
    if (!v) return false;
    if (!v->is_boolean()) Bad(std::string(name) + " is not a boolean");
    return v->get<bool>();
}

void RequireObject(const Json& j, const char* what) {
    if (!j.is_object()) Bad(std::string(what) + " is not an object");
}

std::shared_ptr<MsgStruct> MsgFromJson(const Json& j, int depth);

std::shared_ptr<AtElem> AtFromJson(const Json& j, int depth) {
    RequireObject(j, "AtElem");
    auto e = std::make_shared<AtElem>();
    e->Text = Text(j, "Text");
    if (const Json* list = Member(j, "AtUserList")) {
        if (!list->is_array()) Bad("AtUserList is not an array");
        for (const Json& id : *list) {
            if (!id.is_string()) Bad("AtUserList holds a non-string");
            e->AtUserList.push_back(id.get<std::string>());
        }
    }
    if (const Json* q = Member(j, "QuoteMessage")) e->QuoteMessage = MsgFromJson(*q, depth + 1);
    e->IsAtSelf = Bool(j, "IsAtSelf");
    return e;
}

std::shared_ptr<QuoteElem> QuoteFromJson(const Json& j, int depth) {
    RequireObject(j, "QuoteElem");
    auto e = std::make_shared<QuoteElem>();
    e->Text = Text(j, "Text");
    if (const Json* q = Member(j, "QuoteMessage")) e->QuoteMessage = MsgFromJson(*q, depth + 1);
    return e;
}

std::shared_ptr<ChatCardElem> CardFromJson(const Json& j) {
    RequireObject(j, "ChatCardElem");
    auto e = std::make_shared<ChatCardElem>();
    if (const Json* t = Member(j, "ChatCardType")) {
        if (t->is_string()) {
            std::string name = t->get<std::string>();
            if (name == "None") e->ChatCardType = ChatCardType::None;
            else if (name == "BattleTeam") e->ChatCardType = ChatCardType::BattleTeam;
            else Bad("unknown ChatCardType '" + name + "'");
        } else {
            // Any number in the int32_t range is accepted, so a card type unknown to this build
            // survives reading and writing again, whereas an unknown name is refused.
            e->ChatCardType = ChatCardType(Integer<int32_t>(j, "ChatCardType"));
        }
    }
    e->Details = Text(j, "Details");
    return e;
}

std::shared_ptr<MsgStruct> MsgFromJson(const Json& j, int depth) {
    // Unlike the writer, the reader rejects the whole text when a quote lies too deep, so no
    // half-read chain comes back. Depth 16 still passes, 17 throws.
    if (depth > ChatContent::MaxQuoteDepth) Bad("quotes nested deeper than " + std::to_string(ChatContent::MaxQuoteDepth));
    RequireObject(j, "QuoteMessage");
    auto m = std::make_shared<MsgStruct>();
    m->ClientMsgID = Text(j, "ClientMsgID");
    m->CreateTime = Integer<int64_t>(j, "CreateTime");
    m->SendTime = Integer<int64_t>(j, "SendTime");
    m->SessionType = Integer<int32_t>(j, "SessionType");
    m->SendID = Text(j, "SendID");
    m->RecvID = Text(j, "RecvID");
    m->MsgFrom = Integer<int32_t>(j, "MsgFrom");
    m->ContentType = Integer<int32_t>(j, "ContentType");
    m->SenderPlatformID = Integer<int32_t>(j, "SenderPlatformID");
    m->GroupID = Text(j, "GroupID");
    m->Content = Text(j, "Content");
    m->Seq = Integer<int32_t>(j, "Seq");
    m->IsRead = Bool(j, "IsRead");
    m->Status = Integer<int32_t>(j, "Status");
    if (const Json* a = Member(j, "AtElem")) m->AtElem = AtFromJson(*a, depth);
    if (const Json* q = Member(j, "QuoteElem")) m->QuoteElem = QuoteFromJson(*q, depth);
    if (const Json* c = Member(j, "ChatCardElem")) m->ChatCardElem = CardFromJson(*c);
    m->OriginContent = Text(j, "OriginContent");
    return m;
}

Json ParseBounded(std::string_view text) {
    if (text.size() > ChatContent::MaxElementBytes) Bad("text of " + std::to_string(text.size()) + " bytes is too long");
    // Each quote level is at most three JSON levels deep (message, element, message).
    constexpr int maxDepth = 3 * (ChatContent::MaxQuoteDepth + 2);
    // Runs while the parser works, so excessive nesting stops before a full tree is built, also
    // inside members that the readers never look at. With MaxQuoteDepth 16 the limit is 3 * 18 =
    // 54 levels. A plain quote chain uses two levels per quote and meets the limit of MsgFromJson
    // first.
    Json::parser_callback_t bound = [](int depth, Json::parse_event_t, Json&) {
        if (depth > maxDepth) Bad("nested too deep");
        return true;
    };
    // Only the library's own exceptions are translated here; the FormatException thrown by the
    // callback passes through with its own message.
    try {
        return Json::parse(text.begin(), text.end(), bound);
    } catch (const Json::exception& e) {
        Bad(std::string("not JSON: ") + e.what());
    }
}

}  // namespace

std::string ChatContent::CardTypeName(ChatCardType type) {
    switch (type) {
        case ChatCardType::None: return "None";
        case ChatCardType::BattleTeam: return "BattleTeam";
    }
    return std::to_string(int32_t(type));
}

std::string ChatContent::ToJson(const AtElem& elem) { return Dump(AtToJson(elem, 0)); }
std::string ChatContent::ToJson(const QuoteElem& elem) { return Dump(QuoteToJson(elem, 0)); }
std::string ChatContent::ToJson(const ChatCardElem& elem) { return Dump(CardToJson(elem)); }

std::shared_ptr<AtElem> ChatContent::ParseAtElem(std::string_view json) { return AtFromJson(ParseBounded(json), 0); }
std::shared_ptr<QuoteElem> ChatContent::ParseQuoteElem(std::string_view json) { return QuoteFromJson(ParseBounded(json), 0); }
std::shared_ptr<ChatCardElem> ChatContent::ParseChatCardElem(std::string_view json) {
    return CardFromJson(ParseBounded(json));
}

bool ChatContent::DecodeElement(MsgStruct& msg) {
    using social_sdk_ws::ChatMsgContentType;
    const bool typed = msg.ContentType == ChatMsgContentType::AtText || msg.ContentType == ChatMsgContentType::Quote ||
                       msg.ContentType == ChatMsgContentType::Card;
    if (!typed) return true;
    if (msg.Content.empty()) return false;
    try {
        // The pointer is assigned only after the parser has returned, so a text that throws leaves
        // the message's element pointer as it was. Content itself is not changed in either case.
        if (msg.ContentType == ChatMsgContentType::AtText) msg.AtElem = ParseAtElem(msg.Content);
        else if (msg.ContentType == ChatMsgContentType::Quote) msg.QuoteElem = ParseQuoteElem(msg.Content);
        else msg.ChatCardElem = ParseChatCardElem(msg.Content);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Warning("chat message " + msg.ClientMsgID + " of type " + std::to_string(msg.ContentType) +
                             " kept as text: " + e.what());
        return false;
    }
}

}  // namespace Com::Vantor::SocialSdk
