/*
 * Translates between the protobuf envelopes of the push channel and the calls ReliableMsg makes.
 * An incoming response is first classified by its identifier, then read by the matching method,
 * which passes messages on through callbacks or moves the topic counters directly. Those counters
 * are the caller's own shared objects, obtained through getTopicFunc, so a change here is at once
 * visible to its ordering logic. Outgoing requests leave through SendMessage and are dropped when
 * it is empty.
 */
#include "network/reliable/WsReliableMsgSdkImpl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "protocol/codec/MessageCodec.h"

namespace Social::WS {

using Vantor::server_message_process::Core::IdentifierConst;
using Vantor::server_message_process::Core::kNoDataError;

namespace {

// Map members in ascending key order: protobuf's C++ maps have no order of their own.
template <class Map>
std::vector<int32_t> SortedKeys(const Map& map) {
    std::vector<int32_t> keys;
    keys.reserve(map.size());
    for (const auto& entry : map) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

WsReliableMsgSdkImpl::ReliableMsgType WsReliableMsgSdkImpl::ParseMsgReceivedType(const ws_proto::Resp* resp) {
    // Null and unknown identifiers both become None, which ReliableMsg routes to callbackResp.
    if (!resp) return ReliableMsgType::None;
    switch (resp->identifier()) {
        case IdentifierConst::MaxAndMinSeq:
            return ReliableMsgType::MaxMinSeq;
        case IdentifierConst::PullMsgBySeqList:
            return ReliableMsgType::MsgList;
        case IdentifierConst::PushMsg:
            return ReliableMsgType::SingleMsg;
        default:
            return ReliableMsgType::None;
    }
}

WsReliableMsgSdkImpl::MsgPtr WsReliableMsgSdkImpl::ParseMsgData(const RespPtr& resp) {
    if (!resp || !resp->has_pushdata()) return nullptr;
    // The pointer refers to the message inside the response but shares ownership of the whole
    // response, so nothing is copied and the message stays valid while it waits for a store write.
    return MsgPtr(resp, &resp->pushdata());
}

std::vector<WsReliableMsgSdkImpl::TopicPtr> WsReliableMsgSdkImpl::OnReceivedMaxMinSeq(
    const ws_proto::Resp* resp, const GetTopicFunc& getTopicFunc, const AddSyncTopicAction& addSyncTopicAction) {
    std::vector<TopicPtr> result;
    if (!resp || !resp->has_maxandminseqresp()) {
        if (LogEnable()) engine::Log::Error(kNoDataError);
        return result;
    }
    const auto& entries = resp->maxandminseqresp().convmaxandminseq();
    for (int32_t topic : SortedKeys(entries)) {
        if (!getTopicFunc) continue;
        const ws_proto::MaxAndMinSeq& seq = entries.at(topic);
        // Ids are unsigned on the wire but the counters are int32_t; a topic that would not fit is
        // skipped with its counters untouched, and the others go on.
        if (seq.maxseq() > uint32_t(INT32_MAX) || seq.minseq() > uint32_t(INT32_MAX)) {
            engine::Log::Warning("ignore out-of-range sequence ids of topic " + std::to_string(topic) + ": max " +
                                 std::to_string(seq.maxseq()) + ", min " + std::to_string(seq.minseq()));
            continue;
        }
        TopicPtr t = getTopicFunc(topic);
        if (!t) continue;
        // The server's minimum can only raise Local. With Local 3, min 5 and max 9 the counters
        // become 5 and 9, so the caller pulls 6 to 9; with Local 7 it stays 7 and 8 and 9 are
        // pulled.
        int64_t newLocal = std::max<int64_t>(t->Local, int64_t(seq.minseq()));
        auto maxSeq = int32_t(seq.maxseq());
        if (maxSeq != t->Server || newLocal != t->Local) {
            t->Local = int32_t(newLocal);
            t->Server = maxSeq;
            result.push_back(t);
        }
        // Reached for unchanged topics too, unlike the returned list.
        if (addSyncTopicAction) addSyncTopicAction(t);
    }
    return result;
}

void WsReliableMsgSdkImpl::OnReceivedMsgList(const RespPtr& resp, const GetTopicFunc& getTopicFunc,
                                             const ProcessSingleMsgAction& action) {
    if (!resp || !resp->has_pullmsgbyseqlistresp()) {
        if (LogEnable()) engine::Log::Error(kNoDataError);
        return;
    }
    const auto& lists = resp->pullmsgbyseqlistresp().topicmsgdatalist();
    for (int32_t topic : SortedKeys(lists)) {
        if (!getTopicFunc) continue;
        TopicPtr t = getTopicFunc(topic);
        if (!t) continue;
        const ws_proto::MsgDataList& list = lists.at(topic);
        // A resync skips the listed messages and moves both counters to the same id, in either
        // direction: after lastseqid 40 the next message in order is 41.
        if (list.needsync() == 1) {
            if (list.lastseqid() > uint32_t(INT32_MAX)) {
                engine::Log::Warning("ignore out-of-range last sequence id of topic " + std::to_string(topic) + ": " +
                                     std::to_string(list.lastseqid()));
                continue;
            }
            t->Local = int32_t(list.lastseqid());
            t->Server = int32_t(list.lastseqid());
            continue;
        }
        for (const ws_proto::GeneralMsgData& msg : list.msgdatalist()) {
            // Local is read afresh for each message because the action advances it: from Local 4,
            // a list of 5, 5, 6 passes on 5 and 6 once each.
            if (action && int64_t(msg.seqid()) > t->Local) action(MsgPtr(resp, &msg), true, t);
        }
    }
}

void WsReliableMsgSdkImpl::PullNewMessage(const TopicSeqDict& topicSeqDict) {
    ws_proto::Req req;
    req.set_identifier(IdentifierConst::PullMsgBySeqList);
    auto* pull = req.mutable_pullmsgbyseqlistreq();
    for (const auto& [topic, ids] : topicSeqDict) {
        auto& list = (*pull->mutable_topicseqlist())[topic];
        for (uint32_t id : ids) list.add_seqlist(id);
    }
    if (SendMessage) SendMessage(req);
}

WsReliableMsgSdkImpl::WsReliableMsgSdkImpl() {
    // Set once, since SyncNewestSeq clears only the nested body and the identifier must survive
    // each reuse.
    syncReq_.set_identifier(IdentifierConst::MaxAndMinSeq);
    syncReq_.mutable_maxandminseqreq()->mutable_topiclist()->Reserve(kSyncTopicsReserved);
}

void WsReliableMsgSdkImpl::SyncNewestSeq(const std::vector<TopicPtr>* topicsCache) {
    // Null sends nothing, while an empty list still sends a request without topics.
    if (!topicsCache) return;
    // The request lives as long as the adapter: Clear keeps the topic list's storage.
    auto* ask = syncReq_.mutable_maxandminseqreq();
    ask->Clear();
    for (const TopicPtr& topic : *topicsCache) ask->add_topiclist(topic->Id);
    if (SendMessage) SendMessage(syncReq_);
}

std::string WsReliableMsgSdkImpl::FormatResp(const ws_proto::Resp& resp) { return protocol::ToJsonText(resp); }

}  // namespace Social::WS
