/*
 * Translates between the reliable layer's topic counters and the social protocol's frames. An
 * incoming Resp is first classified by its event; a bounds answer then updates each topic's Local
 * and Server, a pull answer hands its newer messages to the layer's callback, and other pushes
 * pass through as single messages. Outgoing pulls and bounds requests are wrapped as Req frames
 * and leave through SendMessage, if it is set. The bounds path reuses member buffers, so it must
 * not be entered again from its own callbacks.
 */
#include "social/sdk/SocialReliableMsgSdkImpl.h"

#include <google/protobuf/arena.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"
#include "social/sdk/SocialIdentifier.h"

namespace Com::Vantor::SocialSdk {

using ::Vantor::server_message_process::Core::kNoDataError;

namespace {

template <class Map>
void SortedKeys(const Map& map, std::vector<int32_t>& keys) {
    // Protobuf maps iterate in no fixed order; sorting makes topics handled in ascending order on
    // every run.
    keys.clear();
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
}

// Counters arrive unsigned but are kept as int32_t: 2147483647 passes, while 2147483648 would turn
// negative and is rejected.
bool InRange(uint32_t v) { return v <= uint32_t(INT32_MAX); }

}  // namespace

SocialReliableMsgSdkImpl::ReliableMsgType SocialReliableMsgSdkImpl::ParseMsgReceivedType(
    const social_sdk_ws::Resp* resp) {
    // The identifier is checked too, so push data under any other frame type is not treated as a
    // message.
    if (!resp || !resp->has_pushdata() || resp->identifier() != SocialIdentifier::PushMsg) return ReliableMsgType::None;
    const std::string& event = resp->pushdata().event();
    if (event == SocialIdentifier::TopicGetSeq) return ReliableMsgType::MaxMinSeq;
    if (event == SocialIdentifier::TopicPullMsgList) return ReliableMsgType::MsgList;
    return ReliableMsgType::SingleMsg;
}

SocialReliableMsgSdkImpl::MsgPtr SocialReliableMsgSdkImpl::ParseMsgData(const RespPtr& resp) {
    if (!resp || !resp->has_pushdata()) return nullptr;
    // Shares ownership of the whole Resp while pointing at its push part, so the frame stays
    // alive, and is not decoded into again, as long as someone holds the message.
    return MsgPtr(resp, &resp->pushdata());
}

std::vector<SocialReliableMsgSdkImpl::TopicPtr> SocialReliableMsgSdkImpl::OnReceivedMaxMinSeq(
    const social_sdk_ws::Resp* resp, const GetTopicFunc& getTopicFunc, const AddSyncTopicAction& addSyncTopicAction) {
    std::vector<TopicPtr> result;
    // Decoded on an arena whose first block is the layer's own: the periodic answer allocates
    // nothing while it fits.
    google::protobuf::ArenaOptions options;
    // The block must outlive the arena and serve one arena at a time; larger answers continue in
    // heap blocks, which the arena frees.
    options.initial_block = pushArenaBlock_;
    options.initial_block_size = sizeof pushArenaBlock_;
    google::protobuf::Arena arena(options);
    auto& push = *google::protobuf::Arena::CreateMessage<social_sdk_ws::PushMinAndMaxReq>(&arena);
    if (!resp || !resp->has_pushdata() || !protocol::ParseLenient(push, resp->pushdata().data())) {
        engine::Log::Warning("topic.get.seq: data is not a PushMinAndMaxReq");
        return result;
    }
    if (!push.has_data()) {
        if (LogEnable()) engine::Log::Error(kNoDataError);
        return result;
    }
    const auto& entries = push.data().convmaxandminseq();
    // Checked before any topic is touched, so a refused answer changes no counter: 1024 topics
    // pass, 1025 do not.
    if (int(entries.size()) > MaxTopicsPerAnswer) {
        engine::Log::Warning("topic.get.seq: refused an answer of " + std::to_string(entries.size()) + " topics");
        return result;
    }
    SortedKeys(entries, sortedTopics_);
    for (int32_t topic : sortedTopics_) {
        if (!getTopicFunc) break;
        const social_sdk_ws::MaxAndMinSeq& seq = entries.at(topic);
        if (!InRange(seq.maxseq()) || !InRange(seq.minseq())) {
            engine::Log::Warning("ignore out-of-range sequence ids of topic " + std::to_string(topic) + ": max " +
                                 std::to_string(seq.maxseq()) + ", min " + std::to_string(seq.minseq()));
            // Skips this topic alone; the remaining ones are still applied.
            continue;
        }
        TopicPtr t = getTopicFunc(topic);
        if (!t) continue;
        // Local only moves forward here: with Local 5, minimum 8 and maximum 12 it becomes 8 and
        // Server 12; with Local 10 it stays 10.
        int64_t newLocal = std::max<int64_t>(t->Local, int64_t(seq.minseq()));
        auto maxSeq = int32_t(seq.maxseq());
        // Must be worked out before the two assignments below, which overwrite the old values.
        bool changed = maxSeq != t->Server || newLocal != t->Local;
        t->Local = int32_t(newLocal);
        t->Server = maxSeq;
        // A topic still behind its Server counts as changed: its lost pull is asked again.
        if (changed || t->Local < t->Server) result.push_back(t);
        // Runs for unchanged topics as well, unlike the returned list.
        if (addSyncTopicAction) addSyncTopicAction(t);
    }
    return result;
}

void SocialReliableMsgSdkImpl::OnReceivedMsgList(const RespPtr& resp, const GetTopicFunc& getTopicFunc,
                                                 const ProcessSingleMsgAction& processSingleMsg) {
    // On the heap with shared ownership, unlike the bounds answer, because delivered messages
    // point into it and may outlive this call.
    auto list = std::make_shared<social_sdk_ws::PullMsgBySeqListResp>();
    if (!resp || !resp->has_pushdata() || !protocol::ParseLenient(*list, resp->pushdata().data())) {
        engine::Log::Warning("topic.upload: data is not a PullMsgBySeqListResp");
        return;
    }
    const auto& lists = list->topicmsgdatalist();
    if (lists.empty()) {
        if (LogEnable()) engine::Log::Error(kNoDataError);
        return;
    }
    if (int(lists.size()) > MaxTopicsPerAnswer) {
        engine::Log::Warning("topic.upload: refused an answer of " + std::to_string(lists.size()) + " topics");
        return;
    }
    std::vector<int32_t> topics;  // its own: delivering a message can lead to another answer
    SortedKeys(lists, topics);
    for (int32_t topic : topics) {
        if (!getTopicFunc) break;
        TopicPtr t = getTopicFunc(topic);
        if (!t) continue;
        const social_sdk_ws::MsgDataList& entry = lists.at(topic);
        // The server asks to jump ahead: with Local 5 and last id 40, both counters become 40 and
        // messages listed in this entry are not delivered.
        if (entry.needsync() == 1) {
            if (!InRange(entry.lastseqid())) {
                engine::Log::Warning("ignore out-of-range last sequence id of topic " + std::to_string(topic) + ": " +
                                     std::to_string(entry.lastseqid()));
                continue;
            }
            t->Local = int32_t(entry.lastseqid());
            t->Server = int32_t(entry.lastseqid());
            continue;
        }
        for (const social_sdk_ws::GeneralMsgData& msg : entry.msgdatalist()) {
            if (msg.topic() != topic) {
                engine::Log::Warning("topic.upload: message of topic " + std::to_string(msg.topic()) + " listed under " +
                                     std::to_string(topic));
                continue;
            }
            // Local is read anew for each message, so progress made by the callback filters later
            // duplicates: at Local 5, id 5 is skipped and id 6 is passed on. The 64-bit comparison
            // keeps large unsigned ids from wrapping.
            if (processSingleMsg && int64_t(msg.seqid()) > t->Local) processSingleMsg(MsgPtr(list, &msg), true, t);
        }
    }
}

social_sdk_ws::Req SocialReliableMsgSdkImpl::Wrap(const std::string& eventName, const google::protobuf::MessageLite& message) {
    social_sdk_ws::Req req;
    req.set_identifier(SocialIdentifier::SendMsg);
    social_sdk_ws::SendMsgReq* send = req.mutable_sendmsgreq();
    send->set_topic(social_sdk_ws::Topic_BootSync);
    send->set_event(eventName);
    // The inner message travels as bytes in the data field; the receiver picks its type by the
    // event name.
    message.SerializeToString(send->mutable_data());
    return req;
}

void SocialReliableMsgSdkImpl::PullNewMessage(const TopicSeqDict& topicSeqDict) {
    social_sdk_ws::PullMsgBySeqListReq pull;
    for (const auto& [topic, ids] : topicSeqDict) {
        // Indexing creates the entry, so a topic with no ids is still sent, with an empty list.
        auto& list = (*pull.mutable_topicseqlist())[topic];
        for (uint32_t id : ids) list.add_seqlist(id);
    }
    if (SendMessage) SendMessage(Wrap(SocialIdentifier::TopicPullMsgList, pull));
}

SocialReliableMsgSdkImpl::SocialReliableMsgSdkImpl()
    : syncReq_(Wrap(SocialIdentifier::TopicGetSeq, social_sdk_ws::GetMsgMaxAndMinSeqReq())) {
    // Space reserved up front lets bounds requests of up to 32 topics be filled without growing
    // the list.
    syncAsk_.mutable_topiclist()->Reserve(kSyncTopicsReserved);
    sortedTopics_.reserve(kSyncTopicsReserved);
}

void SocialReliableMsgSdkImpl::SyncNewestSeq(const std::vector<TopicPtr>* topicsCache) {
    if (!topicsCache) return;
    // The ask and its frame live as long as the layer: Clear and re-encoding reuse their storage.
    syncAsk_.Clear();
    // Pointers in the list must not be null. An empty list still sends a request, one naming no
    // topics, whereas a null list sends nothing.
    for (const TopicPtr& topic : *topicsCache) syncAsk_.add_topiclist(topic->Id);
    syncAsk_.SerializeToString(syncReq_.mutable_sendmsgreq()->mutable_data());
    if (SendMessage) SendMessage(syncReq_);
}

std::string SocialReliableMsgSdkImpl::FormatResp(const social_sdk_ws::Resp& resp) { return protocol::ToJsonText(resp); }

}  // namespace Com::Vantor::SocialSdk
