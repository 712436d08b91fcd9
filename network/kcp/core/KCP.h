#pragma once
// The KCP reliable transport engine: ARQ over unreliable datagrams with 24-byte little-endian
// segment headers. A pure algorithm: the owner feeds datagrams in (Input), drives its clock
// (Update/Check with the current time in milliseconds) and receives datagrams through `output`.
// Not thread-safe: one thread at a time calls an engine, which is why its segments come from a
// free list of its own, with no lock.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Vantor::Framework::Network::Kcp::Core {

class KCP {
public:
    static constexpr uint32_t IKCP_RTO_NDL = 30;
    static constexpr uint32_t IKCP_RTO_RADICAL = 10;
    static constexpr uint32_t IKCP_RTO_MIN = 100;
    static constexpr uint32_t IKCP_RTO_DEF = 200;
    static constexpr uint32_t IKCP_RTO_MAX = 60000;
    static constexpr uint32_t IKCP_CMD_PUSH = 81;
    static constexpr uint32_t IKCP_CMD_ACK = 82;
    static constexpr uint32_t IKCP_CMD_WASK = 83;
    static constexpr uint32_t IKCP_CMD_WINS = 84;
    static constexpr uint32_t IKCP_ASK_SEND = 1;
    static constexpr uint32_t IKCP_ASK_TELL = 2;
    static constexpr uint32_t IKCP_WND_SND = 32;
    static constexpr uint32_t IKCP_WND_RCV = 32;
    static constexpr uint32_t IKCP_MTU_DEF = 1200;
    static constexpr uint32_t IKCP_INTERVAL = 100;
    static constexpr int IKCP_OVERHEAD = 24;
    static constexpr uint32_t IKCP_DEADLINK = 20;
    static constexpr uint32_t IKCP_THRESH_INIT = 2;
    static constexpr uint32_t IKCP_THRESH_MIN = 2;
    static constexpr uint32_t IKCP_PROBE_INIT = 7000;
    static constexpr uint32_t IKCP_PROBE_LIMIT = 120000;
    // Most fragments of one message (the `frg` byte counts down from 254).
    static constexpr int IKCP_FRG_MAX = 255;
    // The receive window never goes below this (as peers keep it): a message is released only
    // once all its fragments fit the receive queue together, so a message of more fragments than
    // this reaches only a peer known to have a larger window.
    static constexpr uint32_t IKCP_WND_RCV_MIN = 128;

    // Receives each datagram to transmit: its bytes (valid only during the call) and its length.
    // Called only from inside Input, Update and Flush, on the caller's thread.
    using Output = std::function<void(const uint8_t* data, int length)>;

    struct Segment {
        uint32_t conv = 0, cmd = 0, frg = 0, wnd = 0, ts = 0, sn = 0, una = 0;
        uint32_t rto = 0, xmit = 0, resendts = 0, fastack = 0, acked = 0;
        // Room for the header, then the payload: `len` bytes of `cap`. A segment that fills a
        // datagram alone leaves from here, its header encoded in front of the payload. The array
        // stays with the segment while it is free.
        std::unique_ptr<uint8_t[]> bytes;
        uint32_t len = 0, cap = 0;
        uint8_t* Payload() { return bytes.get() + IKCP_OVERHEAD; }
        const uint8_t* Payload() const { return bytes.get() + IKCP_OVERHEAD; }
        Segment* prev = nullptr;
        Segment* next = nullptr;
        // Links of the send buffer's fast-acknowledgement lists (see `candidates_`).
        Segment* fprev = nullptr;
        Segment* fnext = nullptr;
        uint8_t fastList = 0;  // 0 none, 1 candidates_, 2 resentWaiting_
    };

    struct ackItem {
        uint32_t sn;
        uint32_t ts;
    };

    KCP(uint32_t conv, Output output);
    ~KCP();
    KCP(const KCP&) = delete;
    KCP& operator=(const KCP&) = delete;

    // Wrap-safe order of two engine times or sequence numbers: > 0 when `later` is after `earlier`.
    static int32_t Diff(uint32_t later, uint32_t earlier) { return int32_t(later - earlier); }

    int NoDelay(int nodelay, int interval, int resend, int nc);
    // Each non-zero value replaces its window; the receive window stays at least IKCP_WND_RCV_MIN.
    int WndSize(int sndwnd, int rcvwnd);
    int SetMtu(int mtu);
    bool ReserveBytes(int reservedSize);
    void SetStreamMode(bool enabled) { stream = enabled ? 1 : 0; }
    void SetDeadLink(uint32_t value) { dead_link = value; }

    static constexpr int SEND_EMPTY = -1;
    static constexpr int SEND_TOO_MANY_FRAGMENTS = -2;  // more than IKCP_FRG_MAX
    static constexpr int SEND_BEYOND_PEER_WINDOW = -3;  // more than MaxFragments(), at most IKCP_FRG_MAX
    // 0 queued; otherwise one of the codes above, with nothing queued.
    int Send(const uint8_t* buffer, int index, int length);
    // Queues a message of no bytes, as peers may send (Send refuses an empty message).
    void SendEmptyMessage();
    int Send(std::span<const uint8_t> buffer) { return Send(buffer.data(), 0, int(buffer.size())); }
    // The message length (0 for an empty message); -1 nothing whole is ready; -2 the buffer is
    // too small.
    int Recv(uint8_t* buffer, int index, int length);
    int Recv(std::span<uint8_t> buffer) { return Recv(buffer.data(), 0, int(buffer.size())); }
    // The length of the next whole message (0 for an empty one), or -1.
    int PeekSize() const;
    // 0; -1 shorter than a header or a foreign conversation; -2 a length beyond the datagram;
    // -3 an unknown command. Segments decoded before a failure have taken effect. A window the
    // acknowledgements moved lets new segments out at once. With `ackNoDelay` the
    // acknowledgements of this datagram leave at the owner's next Update (Check says so), in one
    // datagram with those of every other datagram input before it: the owner inputs a batch of
    // datagrams and then updates.
    int Input(const uint8_t* data, int index, int size, bool regular, bool ackNoDelay);
    int Input(std::span<const uint8_t> data, bool regular = true, bool ackNoDelay = false) {
        return Input(data.data(), 0, int(data.size()), regular, ackNoDelay);
    }

    // Drives the engine's clock; `current` is the owner's time in milliseconds. Between flush
    // times it sends only the acknowledgements that are due.
    void Update(uint32_t current);
    // The time of the next needed Update: now while acknowledgements are due.
    uint32_t Check(uint32_t current) const;
    // Acknowledgements wait for the next Update to leave.
    bool AcksDue() const { return ackDue_; }
    // Sends what is due; returns the time to the nearest retransmission.
    uint32_t Flush(bool ackOnly);

    uint32_t SndWnd() const { return snd_wnd; }
    uint32_t RcvWnd() const { return rcv_wnd; }
    uint32_t RmtWnd() const { return rmt_wnd; }
    int Mss() const { return int(mss); }
    int Mtu() const { return int(mtu); }
    // Segments not yet acknowledged (sent or waiting to be sent).
    int WaitSnd() const { return int(snd_buf_.size + snd_queue_.size); }
    // The most fragments of one message the peer can reassemble as far as the engine knows: the
    // smaller of the receive window and IKCP_WND_RCV_MIN, or the largest window the peer has
    // announced when that is larger; at most IKCP_FRG_MAX. Stream mode has no such limit.
    int MaxFragments() const {
        const uint32_t known = std::max(std::min(rcv_wnd, IKCP_WND_RCV_MIN), peerWndSeen_);
        return int(std::min<uint32_t>(IKCP_FRG_MAX, known));
    }
    // The largest message Send accepts.
    int MaxMessageSize() const { return MaxFragments() * int(mss); }

    // Read-only views of the engine state, for diagnostics and tests.
    uint32_t Conv() const { return conv; }
    uint32_t State() const { return state; }
    uint32_t RxRto() const { return rx_rto; }
    uint32_t RxMinRto() const { return rx_minrto; }
    int32_t RxSrtt() const { return rx_srtt; }
    int32_t RxRttVal() const { return rx_rttval; }
    uint32_t Interval() const { return interval; }
    uint32_t FastResend() const { return fastresend; }
    uint32_t NoCwnd() const { return nocwnd; }
    uint32_t Cwnd() const { return cwnd; }
    uint32_t SsThresh() const { return ssthresh; }
    uint32_t DeadLink() const { return dead_link; }
    uint32_t SndUna() const { return snd_una; }
    uint32_t SndNxt() const { return snd_nxt; }
    uint32_t RcvNxt() const { return rcv_nxt; }
    uint32_t ProbeWait() const { return probe_wait; }
    bool StreamMode() const { return stream != 0; }
    int SndQueueCount() const { return int(snd_queue_.size); }
    int SndBufCount() const { return int(snd_buf_.size); }
    // Whether a segment of the send buffer is marked acknowledged (acknowledged ones leave it).
    bool SndBufHoldsAcked() const;
    // Acknowledgements parsed, and send-buffer segments visited while parsing them.
    uint64_t AcksParsed() const { return acksParsed_; }
    uint64_t AckVisits() const { return ackVisits_; }
    int RcvQueueCount() const { return int(rcv_queue_.size); }
    int RcvBufCount() const { return int(rcv_buf_.size); }
    // `frg` of each segment waiting in the send queue, front first.
    std::vector<uint32_t> SndQueueFragments() const;

private:
    struct SegList {
        Segment head;  // sentinel
        uint32_t size = 0;
        SegList() { head.prev = head.next = &head; }
        bool empty() const { return size == 0; }
        Segment* front() const { return head.next; }
        Segment* back() const { return head.prev; }
        Segment* end() { return &head; }
        const Segment* end() const { return &head; }
        void insert_after(Segment* pos, Segment* s) {
            s->prev = pos;
            s->next = pos->next;
            pos->next->prev = s;
            pos->next = s;
            ++size;
        }
        void push_back(Segment* s) { insert_after(head.prev, s); }
        void remove(Segment* s) {
            s->prev->next = s->next;
            s->next->prev = s->prev;
            s->prev = s->next = nullptr;
            --size;
        }
    };

    // A segment with room for `size` payload bytes (len 0), from the free list when it has one.
    Segment* TakeSegment(uint32_t size);
    void GrowFreeList();
    // Grows the payload array to at least `size` bytes, keeping its bytes.
    static void ReservePayload(Segment* s, uint32_t size);
    // The send buffer indexed by sn: slot sn & (size - 1) holds the segment of that sn, if any.
    void IndexSegment(Segment* s);
    // Makes `index` (of the segments of `list`) span at least `span` sequence numbers.
    static void ReserveIndex(std::vector<Segment*>& index, const SegList& list, uint32_t span);
    void UnindexSegment(const Segment* s) { sndIndex_[s->sn & (sndIndex_.size() - 1)] = nullptr; }
    void RemoveSent(Segment* s);
    // Segments of the send buffer that an acknowledgement can still count: fastack below what
    // the next flush acts on, in sn order (candidates_), and those resent since, in order of
    // sending, until an acknowledgement of something sent no earlier arrives (resentWaiting_).
    // An acknowledgement then visits only segments it may count.
    struct FastList {
        Segment head;  // sentinel
        FastList() { head.fprev = head.fnext = &head; }
        bool empty() const { return head.fnext == &head; }
        Segment* front() const { return head.fnext; }
        Segment* back() const { return head.fprev; }
        Segment* end() { return &head; }
        void insert_after(Segment* pos, Segment* s, uint8_t tag) {
            s->fprev = pos;
            s->fnext = pos->fnext;
            pos->fnext->fprev = s;
            pos->fnext = s;
            s->fastList = tag;
        }
        static void remove(Segment* s) {
            s->fprev->fnext = s->fnext;
            s->fnext->fprev = s->fprev;
            s->fprev = s->fnext = nullptr;
            s->fastList = 0;
        }
    };
    void Unlist(Segment* s) {
        if (s->fastList) FastList::remove(s);
    }
    void AddCandidate(Segment* s);
    void AddResent(Segment* s);
    uint32_t FastackSaturation() const { return fastresend > 0 ? fastresend : 1; }
    void ReturnSegment(Segment* seg);
    // Payload arrays up to this length stay with free segments.
    uint32_t KeepLength() const { return std::max(mss, IKCP_MTU_DEF); }
    void FreeList(SegList& list);

    void UpdateAck(int32_t rtt);
    void ShrinkBuf();
    // Whether the acknowledged segment was still waiting (it leaves the send buffer).
    bool ParseAck(uint32_t sn);
    void ParseUna(uint32_t una, bool& slid);
    void ParseFastack(uint32_t sn, uint32_t ts);
    void ParseData(Segment* newseg);
    void MoveToRcvQueue();
    struct Header {
        uint32_t conv = 0, cmd = 0, frg = 0, wnd = 0, ts = 0, sn = 0, una = 0, len = 0;
    };
    static uint8_t* Encode(uint8_t* ptr, const Header& h);
    // Datagram assembly in `buffer` from `reserved` on. A data segment that starts a datagram
    // waits in `lone_` (its header encoded in its own array); what follows either joins it (it is
    // copied into the buffer first) or finds no room, and then the segment leaves from its own
    // array without a copy. Only without reserved bytes.
    void MakeSpace(int& offset, int space);
    void FlushBuffer(int offset);
    void PutSegment(Segment* s, int& offset);
    // The free receive window announced in every segment sent.
    uint32_t FreeRcvWnd() const { return rcv_wnd > rcv_queue_.size ? rcv_wnd - rcv_queue_.size : 0; }
    // Encodes and empties acklist.
    void EncodeAcks(int& offset);
    // Moves what the usable window lets out of snd_queue into snd_buf; the first of them, or
    // snd_buf_.end() when none.
    Segment* AdmitNew();
    // The first transmission of a segment AdmitNew moved.
    void FirstTransmission(Segment* s);
    // Sends one segment: counts the transmission, stamps it and puts it in the datagram.
    void Transmit(Segment* s, int& offset, uint32_t wnd);
    // What Input sends when the window slid: the segments it lets out, with the waiting
    // acknowledgements ahead of them.
    void FlushNew();

    uint32_t conv, mtu, mss, state = 0;
    uint32_t snd_una = 0, snd_nxt = 0, rcv_nxt = 0;
    uint32_t ssthresh = IKCP_THRESH_INIT;
    int32_t rx_rttval = 0, rx_srtt = 0;
    uint32_t rx_rto = IKCP_RTO_DEF, rx_minrto = IKCP_RTO_MIN;
    uint32_t snd_wnd = IKCP_WND_SND, rcv_wnd = std::max(IKCP_WND_RCV, IKCP_WND_RCV_MIN), rmt_wnd = IKCP_WND_RCV, cwnd = 0, probe = 0;
    uint32_t current = 0, interval = IKCP_INTERVAL, ts_flush = IKCP_INTERVAL;
    uint32_t nodelay = 0, updated = 0, ts_probe = 0, probe_wait = 0, dead_link = IKCP_DEADLINK, incr = 0;
    uint32_t fastresend = 0, nocwnd = 0;
    int32_t stream = 0;
    SegList snd_queue_, rcv_queue_, snd_buf_, rcv_buf_;
    FastList candidates_, resentWaiting_;
    std::vector<Segment*> sndIndex_;
    std::vector<Segment*> rcvIndex_;  // rcv_buf by sn, as sndIndex_
    // No segment of snd_buf retransmits before minResendTs_ (when hasResend_); fastackPending_:
    // some segment has a fast-acknowledgement count to act on.
    uint32_t minResendTs_ = 0;
    bool hasResend_ = false;
    bool fastackPending_ = false;
    bool ackDue_ = false;      // acklist leaves at the next Update
    uint32_t peerWndSeen_ = 0;  // the largest window the peer announced
    Segment* free_ = nullptr;  // free segments, linked through `next`
    Segment* lone_ = nullptr;  // see MakeSpace
    uint32_t segmentsMade_ = 0;
    uint64_t acksParsed_ = 0, ackVisits_ = 0;
    std::vector<ackItem> acklist;
    std::vector<uint8_t> buffer;
    int reserved = 0;
    Output output;
};

}  // namespace Vantor::Framework::Network::Kcp::Core
