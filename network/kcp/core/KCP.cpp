#include "network/kcp/core/KCP.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Vantor::Framework::Network::Kcp::Core {

namespace {

// Little-endian fields: a plain copy on a little-endian host, where the compiler makes it one
// load or store.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

inline uint8_t* Put32(uint8_t* p, uint32_t v) {
    if constexpr (kLittleEndian) {
        std::memcpy(p, &v, 4);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        p[3] = uint8_t(v >> 24);
    }
    return p + 4;
}
inline uint8_t* Put16(uint8_t* p, uint16_t v) {
    if constexpr (kLittleEndian) {
        std::memcpy(p, &v, 2);
    } else {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
    }
    return p + 2;
}
inline uint32_t Get32(const uint8_t* p) {
    if constexpr (kLittleEndian) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline uint16_t Get16(const uint8_t* p) {
    if constexpr (kLittleEndian) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    return uint16_t(p[0] | p[1] << 8);
}

}  // namespace

// Each segment keeps its payload array while free, so steady traffic reuses both. The free list
// grows by as many segments as the engine has made so far (32 to 1024 at a time), so a
// transfer whose segments in flight keep setting new peaks still allocates only now and then.
void KCP::GrowFreeList() {
    const uint32_t batch = std::clamp<uint32_t>(segmentsMade_, 32, 1024);
    const uint32_t keep = KeepLength();
    for (uint32_t i = 0; i < batch; ++i) {
        Segment* s = new Segment();
        s->bytes.reset(new uint8_t[IKCP_OVERHEAD + keep]);
        s->cap = keep;
        s->next = free_;
        free_ = s;
    }
    segmentsMade_ += batch;
}

inline KCP::Segment* KCP::TakeSegment(uint32_t size) {
    if (!free_) GrowFreeList();
    Segment* seg = free_;
    free_ = seg->next;
    seg->next = nullptr;
    if (!seg->bytes || seg->cap < size) {  // an oversized array was freed on return
        const uint32_t cap = std::max(size, KeepLength());
        seg->bytes.reset(new uint8_t[IKCP_OVERHEAD + cap]);
        seg->cap = cap;
    }
    seg->len = 0;
    return seg;
}

void KCP::ReservePayload(Segment* s, uint32_t size) {
    if (s->cap >= size) return;
    std::unique_ptr<uint8_t[]> grown(new uint8_t[IKCP_OVERHEAD + size]);
    if (s->len > 0) std::memcpy(grown.get() + IKCP_OVERHEAD, s->Payload(), s->len);
    s->bytes = std::move(grown);
    s->cap = size;
}

// The fields are set again by whoever takes the segment (Send and AdmitNew, or Input); it left
// the fast-acknowledgement lists before it came here.
inline void KCP::ReturnSegment(Segment* seg) {
    // Free segments keep arrays of ordinary segment size; an oversized one (a peer may send
    // segments as long as a datagram) is freed.
    if (seg->cap > KeepLength()) {
        seg->bytes.reset();
        seg->cap = 0;
    }
    seg->len = 0;
    seg->next = free_;
    free_ = seg;
}

KCP::KCP(uint32_t conv_, Output output_)
    : conv(conv_), mtu(IKCP_MTU_DEF), mss(IKCP_MTU_DEF - IKCP_OVERHEAD), output(std::move(output_)) {
    buffer.resize(mtu);
    acklist.reserve(IKCP_WND_RCV);
}

KCP::~KCP() {
    sndIndex_.clear();
    rcvIndex_.clear();
    FreeList(snd_queue_);
    FreeList(rcv_queue_);
    FreeList(snd_buf_);
    FreeList(rcv_buf_);
    while (free_) {
        Segment* next = free_->next;
        delete free_;
        free_ = next;
    }
}

void KCP::ReserveIndex(std::vector<Segment*>& index, const SegList& list, uint32_t span) {
    if (span <= index.size()) return;
    std::vector<Segment*> grown(std::bit_ceil(std::max<uint32_t>(span, 64)), nullptr);
    const uint32_t mask = uint32_t(grown.size() - 1);
    for (Segment* t = list.front(); t != list.end(); t = t->next) grown[t->sn & mask] = t;
    index.swap(grown);
}

inline void KCP::IndexSegment(Segment* s) {
    // Every sn of the send buffer lies in [snd_una, snd_nxt); the index spans at least that.
    const uint32_t span = s->sn - snd_una + 1;
    if (span > sndIndex_.size()) ReserveIndex(sndIndex_, snd_buf_, span * 2);
    sndIndex_[s->sn & (sndIndex_.size() - 1)] = s;
}

inline void KCP::RemoveSent(Segment* s) {
    Unlist(s);
    UnindexSegment(s);
    snd_buf_.remove(s);
    ReturnSegment(s);
}

// In sn order: after the nearest segment before it in the send buffer that is a candidate.
void KCP::AddCandidate(Segment* s) {
    Unlist(s);
    Segment* pos = s->prev;
    while (pos != snd_buf_.end() && pos->fastList != 1) pos = pos->prev;
    candidates_.insert_after(pos == snd_buf_.end() ? candidates_.end() : pos, s, 1);
}

// In order of sending (ts), which is the order of the calls unless the clock went back.
void KCP::AddResent(Segment* s) {
    Unlist(s);
    Segment* pos = resentWaiting_.back();
    while (pos != resentWaiting_.end() && Diff(pos->ts, s->ts) > 0) pos = pos->fprev;
    resentWaiting_.insert_after(pos, s, 2);
}

bool KCP::SndBufHoldsAcked() const {
    for (const Segment* s = snd_buf_.front(); s != snd_buf_.end(); s = s->next)
        if (s->acked) return true;
    return false;
}

void KCP::FreeList(SegList& list) {
    while (!list.empty()) {
        Segment* s = list.front();
        list.remove(s);
        ReturnSegment(s);
    }
}

int KCP::NoDelay(int nodelay_, int interval_, int resend, int nc) {
    if (nodelay_ >= 0) {
        nodelay = uint32_t(nodelay_);
        if (nodelay_ == 1) rx_minrto = IKCP_RTO_NDL;
        else if (nodelay_ == 2) rx_minrto = IKCP_RTO_RADICAL;
        else rx_minrto = IKCP_RTO_MIN;
    }
    if (interval_ >= 0) interval = uint32_t(std::clamp(interval_, 10, 5000));
    if (resend >= 0) fastresend = uint32_t(resend);
    if (nc >= 0) nocwnd = uint32_t(nc);
    return 0;
}

int KCP::WndSize(int sndwnd, int rcvwnd) {
    if (sndwnd != 0) snd_wnd = uint32_t(sndwnd);
    if (rcvwnd != 0) rcv_wnd = std::max(uint32_t(rcvwnd), IKCP_WND_RCV_MIN);
    // Sized for the windows at once, so a transfer never grows them: the send buffer spans at
    // most the send window, the receive buffer the receive window, and an input batch
    // acknowledges about a window's worth.
    ReserveIndex(sndIndex_, snd_buf_, snd_wnd);
    ReserveIndex(rcvIndex_, rcv_buf_, rcv_wnd);
    acklist.reserve(rcv_wnd);
    return 0;
}

int KCP::SetMtu(int mtu_) {
    if (mtu_ < 50 || reserved < 0 || reserved >= int(mtu) - IKCP_OVERHEAD) return -1;
    // A reservation that would leave no payload in the smaller datagram is refused as well.
    if (reserved >= mtu_ - IKCP_OVERHEAD) return -1;
    try {
        buffer.assign(size_t(mtu_), 0);
    } catch (const std::bad_alloc&) {
        return -2;
    }
    mtu = uint32_t(mtu_);
    mss = uint32_t(mtu_ - IKCP_OVERHEAD - reserved);
    return 0;
}

bool KCP::ReserveBytes(int reservedSize) {
    if (reservedSize < 0 || reservedSize >= int(mtu) - IKCP_OVERHEAD) return false;
    reserved = reservedSize;
    mss = uint32_t(int(mtu) - IKCP_OVERHEAD - reservedSize);
    return true;
}

std::vector<uint32_t> KCP::SndQueueFragments() const {
    std::vector<uint32_t> out;
    for (const Segment* s = snd_queue_.front(); s != snd_queue_.end(); s = s->next) out.push_back(s->frg);
    return out;
}

int KCP::Send(const uint8_t* data, int index, int length) {
    if (length <= 0 || data == nullptr || index < 0) return SEND_EMPTY;
    const uint8_t* p = data + index;
    int len = length;

    if (stream != 0 && !snd_queue_.empty()) {
        Segment* last = snd_queue_.back();
        int have = int(last->len);
        if (have < int(mss)) {
            int extend = std::min(len, int(mss) - have);
            ReservePayload(last, uint32_t(have + extend));
            std::memcpy(last->Payload() + have, p, size_t(extend));
            last->len += uint32_t(extend);
            p += extend;
            len -= extend;
            if (len == 0) return 0;
        }
    }

    int count = len <= int(mss) ? 1 : (len + int(mss) - 1) / int(mss);
    if (count > IKCP_FRG_MAX) return SEND_TOO_MANY_FRAGMENTS;
    // Every segment of a stream is a message of its own; a message's fragments must fit the
    // peer's receive queue together, or it never completes there.
    if (stream == 0 && count > MaxFragments()) return SEND_BEYOND_PEER_WINDOW;

    for (int i = 0; i < count; ++i) {
        int size = std::min(len, int(mss));
        Segment* seg = TakeSegment(uint32_t(size));
        std::memcpy(seg->Payload(), p, size_t(size));
        seg->len = uint32_t(size);
        seg->frg = stream == 0 ? uint32_t(count - i - 1) : 0;
        snd_queue_.push_back(seg);
        p += size;
        len -= size;
    }
    return 0;
}

void KCP::SendEmptyMessage() {
    Segment* seg = TakeSegment(0);
    seg->frg = 0;
    snd_queue_.push_back(seg);
}

int KCP::PeekSize() const {
    if (rcv_queue_.empty()) return -1;
    const Segment* seg = rcv_queue_.front();
    if (seg->frg == 0) return int(seg->len);
    if (rcv_queue_.size < seg->frg + 1) return -1;
    int length = 0;
    for (const Segment* s = seg; s != rcv_queue_.end(); s = s->next) {
        length += int(s->len);
        if (s->frg == 0) break;
    }
    return length;
}

int KCP::Recv(uint8_t* out, int index, int length) {
    int peek = PeekSize();
    if (peek < 0) return -1;
    if (peek > length || (peek > 0 && out == nullptr) || index < 0) return -2;

    bool recover = rcv_queue_.size >= rcv_wnd;
    int copied = 0;
    while (!rcv_queue_.empty()) {
        Segment* seg = rcv_queue_.front();
        int n = int(seg->len);
        if (n > 0) std::memcpy(out + index + copied, seg->Payload(), size_t(n));
        copied += n;
        uint32_t frg = seg->frg;
        rcv_queue_.remove(seg);
        ReturnSegment(seg);
        if (frg == 0) break;
    }

    if (!rcv_buf_.empty()) MoveToRcvQueue();

    if (recover && rcv_queue_.size < rcv_wnd) probe |= IKCP_ASK_TELL;
    return copied;
}

void KCP::MoveToRcvQueue() {
    while (!rcv_buf_.empty()) {
        Segment* seg = rcv_buf_.front();
        if (seg->sn != rcv_nxt || rcv_queue_.size >= rcv_wnd) break;
        rcvIndex_[seg->sn & (rcvIndex_.size() - 1)] = nullptr;
        rcv_buf_.remove(seg);
        rcv_queue_.push_back(seg);
        ++rcv_nxt;
    }
}

void KCP::UpdateAck(int32_t rtt) {
    if (rx_srtt == 0) {
        rx_srtt = rtt;
        rx_rttval = rtt / 2;
    } else {
        int32_t delta = rtt - rx_srtt;
        rx_srtt += delta >> 3;
        int32_t absDelta = delta < 0 ? -delta : delta;
        if (rtt < rx_srtt - rx_rttval) rx_rttval += (absDelta - rx_rttval) >> 5;
        else rx_rttval += (absDelta - rx_rttval) >> 2;
    }
    int64_t rto = int64_t(rx_srtt) + std::max<int64_t>(interval, 4 * int64_t(rx_rttval));
    rx_rto = uint32_t(std::clamp<int64_t>(rto, rx_minrto, IKCP_RTO_MAX));
}

inline void KCP::ShrinkBuf() { snd_una = snd_buf_.empty() ? snd_nxt : snd_buf_.front()->sn; }

// An acknowledged segment leaves the send buffer at once, found through the sn index.
bool KCP::ParseAck(uint32_t sn) {
    if (Diff(sn, snd_una) < 0 || Diff(sn, snd_nxt) >= 0) return false;
    Segment* s = sndIndex_[sn & (sndIndex_.size() - 1)];
    ++ackVisits_;
    if (!s || s->sn != sn) return false;
    RemoveSent(s);
    return true;
}

void KCP::ParseUna(uint32_t una, bool& slid) {
    while (!snd_buf_.empty()) {
        Segment* s = snd_buf_.front();
        if (Diff(una, s->sn) <= 0) break;
        RemoveSent(s);
        slid = true;
    }
}

// Only segments not yet acknowledged remain, so the walk visits the ones an acknowledgement
// passed over: the losses in flight, not everything in flight.
void KCP::ParseFastack(uint32_t sn, uint32_t ts) {
    if (Diff(sn, snd_una) < 0 || Diff(sn, snd_nxt) >= 0) return;
    // Every segment of the send buffer below `sn` sent no later than `ts` counts this
    // acknowledgement. Segments resent after `ts` cannot, nor can those whose count the next
    // flush acts on already (more of it changes nothing), so the walk leaves them out.
    while (!resentWaiting_.empty() && Diff(ts, resentWaiting_.front()->ts) >= 0) AddCandidate(resentWaiting_.front());
    const uint32_t saturation = FastackSaturation();
    for (Segment* s = candidates_.front(); s != candidates_.end();) {
        ++ackVisits_;
        if (Diff(sn, s->sn) <= 0) break;
        Segment* next = s->fnext;
        if (Diff(ts, s->ts) >= 0) {
            ++s->fastack;
            fastackPending_ = true;
            if (s->fastack >= saturation) FastList::remove(s);
        }
        s = next;
    }
}

// The receive buffer is indexed by sn like the send buffer: a duplicate is found at once, and a
// segment that fills a hole finds its place from the nearest sn below it that is present.
void KCP::ParseData(Segment* newseg) {
    const uint32_t sn = newseg->sn;
    if (sn == rcv_nxt && rcv_buf_.empty() && rcv_queue_.size < rcv_wnd) {  // the next in order
        rcv_queue_.push_back(newseg);
        ++rcv_nxt;
        return;
    }
    const uint32_t span = sn - rcv_nxt + 1;  // sn lies in [rcv_nxt, rcv_nxt + rcv_wnd)
    if (span > rcvIndex_.size()) ReserveIndex(rcvIndex_, rcv_buf_, span * 2);
    const uint32_t mask = uint32_t(rcvIndex_.size() - 1);
    Segment*& slot = rcvIndex_[sn & mask];
    if (slot && slot->sn == sn) {
        ReturnSegment(newseg);
        return;
    }
    Segment* pos = rcv_buf_.back();
    if (pos != rcv_buf_.end() && Diff(sn, pos->sn) < 0) {  // not the newest: fills a hole
        pos = rcv_buf_.end();
        for (uint32_t below = sn; Diff(below, rcv_nxt) > 0;) {
            --below;
            Segment* q = rcvIndex_[below & mask];
            if (q && q->sn == below) {
                pos = q;
                break;
            }
        }
    }
    rcv_buf_.insert_after(pos, newseg);
    slot = newseg;
    MoveToRcvQueue();
}

int KCP::Input(const uint8_t* data, int index, int size, bool regular, bool ackNoDelay) {
    if (data == nullptr || index < 0 || size < IKCP_OVERHEAD) return -1;
    const uint8_t* p = data + index;
    uint32_t prevUna = snd_una;
    bool ackSeen = false;
    uint32_t latestTs = 0;
    bool slid = false;

    while (size >= IKCP_OVERHEAD) {
        uint32_t sconv = Get32(p);
        if (sconv != conv) return -1;
        uint32_t cmd = p[4];
        uint32_t frg = p[5];
        uint32_t wnd = Get16(p + 6);
        uint32_t ts = Get32(p + 8);
        uint32_t sn = Get32(p + 12);
        uint32_t una = Get32(p + 16);
        uint32_t len = Get32(p + 20);
        p += IKCP_OVERHEAD;
        size -= IKCP_OVERHEAD;
        if (len > uint32_t(size)) return -2;
        if (cmd < IKCP_CMD_PUSH || cmd > IKCP_CMD_WINS) return -3;

        if (regular) {
            rmt_wnd = wnd;
            peerWndSeen_ = std::max(peerWndSeen_, wnd);
        }
        // snd_una follows the front of snd_buf; it moves only when the front leaves.
        if (!snd_buf_.empty() && Diff(una, snd_buf_.front()->sn) > 0) {
            ParseUna(una, slid);
            ShrinkBuf();
        }

        if (cmd == IKCP_CMD_ACK) {
            ++acksParsed_;
            if (ParseAck(sn)) ShrinkBuf();
            ParseFastack(sn, ts);
            ackSeen = true;
            latestTs = ts;
        } else if (cmd == IKCP_CMD_PUSH) {
            if (Diff(sn, rcv_nxt + rcv_wnd) < 0) {
                acklist.push_back({sn, ts});
                if (Diff(sn, rcv_nxt) >= 0) {
                    Segment* seg = TakeSegment(len);
                    seg->conv = sconv;
                    seg->cmd = cmd;
                    seg->frg = frg;
                    seg->wnd = wnd;
                    seg->ts = ts;
                    seg->sn = sn;
                    seg->una = una;
                    if (len > 0) std::memcpy(seg->Payload(), p, len);
                    seg->len = len;
                    ParseData(seg);
                }
            }
        } else if (cmd == IKCP_CMD_WASK) {
            probe |= IKCP_ASK_TELL;
        }
        p += len;
        size -= int(len);
    }

    if (ackSeen && regular) {
        int32_t rtt = Diff(current, latestTs);
        if (rtt >= 0) UpdateAck(rtt);
    }

    if (nocwnd == 0 && Diff(snd_una, prevUna) > 0 && cwnd < rmt_wnd) {
        uint32_t m = mss;
        if (cwnd < ssthresh) {
            ++cwnd;
            incr += m;
        } else {
            if (incr < m) incr = m;
            incr += (m * m) / incr + (m / 16);
            if ((cwnd + 1) * m <= incr) cwnd = (incr + m - 1) / (m > 0 ? m : 1);
        }
        if (cwnd > rmt_wnd) {
            cwnd = rmt_wnd;
            incr = rmt_wnd * m;
        }
    }

    if (slid) FlushNew();
    if (ackNoDelay && !acklist.empty()) ackDue_ = true;
    return 0;
}

inline uint8_t* KCP::Encode(uint8_t* ptr, const Header& h) {
    ptr = Put32(ptr, h.conv);
    *ptr++ = uint8_t(h.cmd);
    *ptr++ = uint8_t(h.frg);
    ptr = Put16(ptr, uint16_t(h.wnd));
    ptr = Put32(ptr, h.ts);
    ptr = Put32(ptr, h.sn);
    ptr = Put32(ptr, h.una);
    ptr = Put32(ptr, h.len);
    return ptr;
}

inline void KCP::MakeSpace(int& offset, int space) {
    if (lone_) {
        Segment* s = lone_;
        lone_ = nullptr;
        const int length = IKCP_OVERHEAD + int(s->len);
        if (length + space > int(mtu)) {
            if (output) output(s->bytes.get(), length);
            offset = reserved;
            return;
        }
        std::memcpy(buffer.data(), s->bytes.get(), size_t(length));
        offset = length;
    }
    if (offset + space > int(mtu)) {
        if (output) output(buffer.data(), offset);
        offset = reserved;
    }
}

void KCP::FlushBuffer(int offset) {
    if (lone_) {
        Segment* s = lone_;
        lone_ = nullptr;
        if (output) output(s->bytes.get(), IKCP_OVERHEAD + int(s->len));
        return;
    }
    if (offset > reserved && output) output(buffer.data(), offset);
}

inline void KCP::PutSegment(Segment* s, int& offset) {
    const int n = int(s->len);
    const Header h{s->conv, s->cmd, s->frg, s->wnd, s->ts, s->sn, s->una, uint32_t(n)};
    MakeSpace(offset, IKCP_OVERHEAD + n);
    if (offset == 0 && reserved == 0) {
        Encode(s->bytes.get(), h);
        lone_ = s;
        return;
    }
    uint8_t* ptr = Encode(buffer.data() + offset, h);
    if (n > 0) std::memcpy(ptr, s->Payload(), size_t(n));
    offset += IKCP_OVERHEAD + n;
}

void KCP::EncodeAcks(int& offset) {
    Header seg;
    seg.conv = conv;
    seg.cmd = IKCP_CMD_ACK;
    seg.wnd = FreeRcvWnd();
    seg.una = rcv_nxt;
    uint8_t* base = buffer.data();
    const size_t count = acklist.size();
    for (size_t i = 0; i < count; ++i) {
        const ackItem& ack = acklist[i];
        // Below rcv_nxt una covers it; the last one goes anyway, to carry una and the window.
        if (Diff(ack.sn, rcv_nxt) >= 0 || i == count - 1) {
            MakeSpace(offset, IKCP_OVERHEAD);
            seg.sn = ack.sn;
            seg.ts = ack.ts;
            Encode(base + offset, seg);
            offset += IKCP_OVERHEAD;
        }
    }
    acklist.clear();
    ackDue_ = false;
}

KCP::Segment* KCP::AdmitNew() {
    uint32_t window = std::min(snd_wnd, rmt_wnd);
    if (nocwnd == 0) window = std::min(cwnd, window);
    Segment* firstNew = snd_buf_.end();
    while (!snd_queue_.empty() && Diff(snd_nxt, snd_una + window) < 0) {
        Segment* s = snd_queue_.front();
        snd_queue_.remove(s);
        if (firstNew == snd_buf_.end()) firstNew = s;
        // ts, wnd, una, rto and resendts are set by the first transmission, in the same flush.
        s->conv = conv;
        s->cmd = IKCP_CMD_PUSH;
        s->sn = snd_nxt++;
        IndexSegment(s);
        snd_buf_.push_back(s);
        Unlist(s);
        candidates_.insert_after(candidates_.back(), s, 1);
        s->fastack = 0;
        s->xmit = 0;
    }
    return firstNew;
}

inline void KCP::FirstTransmission(Segment* s) {
    s->rto = rx_rto;
    s->resendts = current + s->rto;
}

void KCP::Transmit(Segment* s, int& offset, uint32_t wnd) {
    ++s->xmit;
    s->ts = current;
    if (s->xmit > 1) AddResent(s);
    s->wnd = wnd;
    s->una = rcv_nxt;
    PutSegment(s, offset);
    if (s->xmit >= dead_link && state == 0) {
        state = 0xFFFFFFFFu;
        engine::Log::Warning("[KCP] link of conversation " + std::to_string(conv) + " declared dead: segment " +
                             std::to_string(s->sn) + " sent " + std::to_string(s->xmit) +
                             " times without an acknowledgement");
    }
}

void KCP::FlushNew() {
    const uint32_t wnd = FreeRcvWnd();
    Segment* first = AdmitNew();
    if (first == snd_buf_.end()) return;
    int offset = reserved;
    EncodeAcks(offset);
    for (Segment* s = first; s != snd_buf_.end(); s = s->next) {
        FirstTransmission(s);
        Transmit(s, offset, wnd);
        if (!hasResend_ || Diff(s->resendts, minResendTs_) < 0) minResendTs_ = s->resendts;
        hasResend_ = true;
    }
    FlushBuffer(offset);
}

uint32_t KCP::Flush(bool ackOnly) {
    int offset = reserved;
    EncodeAcks(offset);

    if (ackOnly) {
        FlushBuffer(offset);
        return interval;
    }

    if (rmt_wnd == 0) {
        if (probe_wait == 0) {
            probe_wait = IKCP_PROBE_INIT;
            ts_probe = current + probe_wait;
        } else if (Diff(current, ts_probe) >= 0) {
            if (probe_wait < IKCP_PROBE_INIT) probe_wait = IKCP_PROBE_INIT;
            probe_wait += probe_wait / 2;
            if (probe_wait > IKCP_PROBE_LIMIT) probe_wait = IKCP_PROBE_LIMIT;
            ts_probe = current + probe_wait;
            probe |= IKCP_ASK_SEND;
        }
    } else {
        ts_probe = 0;
        probe_wait = 0;
    }

    const uint32_t wnd = FreeRcvWnd();
    Header seg;
    seg.conv = conv;
    seg.wnd = wnd;
    seg.una = rcv_nxt;
    uint8_t* base = buffer.data();
    if (probe & IKCP_ASK_SEND) {
        seg.cmd = IKCP_CMD_WASK;
        MakeSpace(offset, IKCP_OVERHEAD);
        Encode(base + offset, seg);
        offset += IKCP_OVERHEAD;
    }
    if (probe & IKCP_ASK_TELL) {
        seg.cmd = IKCP_CMD_WINS;
        MakeSpace(offset, IKCP_OVERHEAD);
        Encode(base + offset, seg);
        offset += IKCP_OVERHEAD;
    }
    probe = 0;

    Segment* firstNew = AdmitNew();
    const bool anyNew = firstNew != snd_buf_.end();

    uint32_t resent = fastresend > 0 ? fastresend : 0xFFFFFFFFu;
    uint32_t now = current;
    uint32_t nearest = interval;
    bool change = false;
    bool lost = false;

    // Segments sent before need a look only when one of them is due: a fast-acknowledgement count
    // to act on, or a retransmission time reached. Otherwise only the new ones are sent.
    const bool walkAll = fastackPending_ || (hasResend_ && Diff(now, minResendTs_) >= 0);
    uint32_t minResend = 0;
    bool haveResend = false;
    bool pending = false;
    if (!walkAll) {
        minResend = minResendTs_;
        haveResend = hasResend_;
        if (haveResend && Diff(minResend, now) > 0 && uint32_t(Diff(minResend, now)) < nearest)
            nearest = uint32_t(Diff(minResend, now));
    }

    for (Segment* s = walkAll ? snd_buf_.front() : firstNew; s != snd_buf_.end(); s = s->next) {
        if (s->acked) continue;
        bool needSend = false;
        if (s->xmit == 0) {
            needSend = true;
            FirstTransmission(s);
        } else if (s->fastack >= resent || (s->fastack > 0 && !anyNew)) {
            needSend = true;
            s->fastack = 0;
            s->rto = rx_rto;
            s->resendts = now + s->rto;
            change = true;
        } else if (Diff(now, s->resendts) >= 0) {
            needSend = true;
            s->rto += nodelay != 0 ? rx_rto / 2 : rx_rto;
            s->fastack = 0;
            s->resendts = now + s->rto;
            lost = true;
        }

        if (needSend) Transmit(s, offset, wnd);

        int32_t left = Diff(s->resendts, now);
        if (left > 0 && uint32_t(left) < nearest) nearest = uint32_t(left);
        if (!haveResend || Diff(s->resendts, minResend) < 0) minResend = s->resendts;
        haveResend = true;
        pending |= s->fastack > 0;
    }
    minResendTs_ = minResend;
    hasResend_ = haveResend;
    fastackPending_ = pending;

    FlushBuffer(offset);

    if (nocwnd == 0) {
        if (change) {
            uint32_t inflight = snd_nxt - snd_una;
            ssthresh = std::max(inflight / 2, IKCP_THRESH_MIN);
            cwnd = ssthresh + resent;
            incr = cwnd * mss;
        }
        if (lost) {
            ssthresh = std::max(cwnd / 2, IKCP_THRESH_MIN);
            cwnd = 1;
            incr = mss;
        }
        if (cwnd < 1) {
            cwnd = 1;
            incr = mss;
        }
    }
    return nearest;
}

void KCP::Update(uint32_t now) {
    current = now;
    if (updated == 0) {
        updated = 1;
        ts_flush = current;
    }
    int32_t slap = Diff(current, ts_flush);
    if (slap >= 10000 || slap < -10000) {
        ts_flush = current;
        slap = 0;
    }
    if (slap >= 0) {
        ts_flush += interval;
        if (Diff(current, ts_flush) >= 0) ts_flush = current + interval;
        Flush(false);
    } else if (ackDue_) {
        Flush(true);
    }
}

uint32_t KCP::Check(uint32_t now) const {
    if (updated == 0 || ackDue_) return now;
    uint32_t t = ts_flush;
    if (Diff(now, t) >= 10000 || Diff(now, t) < -10000) t = now;
    if (Diff(now, t) >= 0) return now;

    uint32_t minimal = uint32_t(Diff(t, now));
    if (hasResend_ && !snd_buf_.empty()) {  // the earliest retransmission time (a lower bound)
        int32_t d = Diff(minResendTs_, now);
        if (d <= 0) return now;
        if (uint32_t(d) < minimal) minimal = uint32_t(d);
    }
    if (minimal > interval) minimal = interval;
    return now + minimal;
}

}  // namespace Vantor::Framework::Network::Kcp::Core
