#ifndef MSGPACK_NO_BOOST
#define MSGPACK_NO_BOOST
#endif
#include "engine/msgpack/MessagePackWriter.h"

#include <cstring>
#include <msgpack.hpp>

#include "engine/msgpack/MessagePackCode.h"

namespace engine {

namespace {
// The byte sink msgpack-cxx's packer writes into.
struct Sink {
    std::vector<uint8_t>* out;
    void write(const char* data, size_t size) {
        const auto* p = reinterpret_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    }
};
using Packer = ::msgpack::packer<Sink>;

void PutBigEndian(std::vector<uint8_t>& out, uint8_t code, uint64_t bits, int bytes) {
    uint8_t buf[9];
    buf[0] = code;
    for (int i = 0; i < bytes; ++i) buf[1 + i] = static_cast<uint8_t>(bits >> (8 * (bytes - 1 - i)));
    out.insert(out.end(), buf, buf + 1 + bytes);
}
}  // namespace

MessagePackWriter::MessagePackWriter(std::vector<uint8_t>& out, engine::CancellationToken token)
    : out_(out), token_(std::move(token)) {}

void MessagePackWriter::WriteNil() { out_.push_back(MessagePackCode::Nil); }

void MessagePackWriter::WriteArrayHeader(uint32_t count) {
    Sink s{&out_};
    Packer(s).pack_array(count);
}

void MessagePackWriter::WriteMapHeader(uint32_t count) {
    Sink s{&out_};
    Packer(s).pack_map(count);
}

void MessagePackWriter::Write(bool value) { out_.push_back(value ? MessagePackCode::True : MessagePackCode::False); }

void MessagePackWriter::Write(int32_t value) {
    if (value >= 0 && value <= 0x7f) {
        out_.push_back(static_cast<uint8_t>(value));
        return;
    }
    Sink s{&out_};
    Packer(s).pack_int32(value);
}

void MessagePackWriter::Write(int64_t value) {
    if (value >= 0 && value <= 0x7f) {
        out_.push_back(static_cast<uint8_t>(value));
        return;
    }
    Sink s{&out_};
    Packer(s).pack_int64(value);
}

void MessagePackWriter::Write(uint64_t value) {
    if (value <= 0x7f) {
        out_.push_back(static_cast<uint8_t>(value));
        return;
    }
    Sink s{&out_};
    Packer(s).pack_uint64(value);
}

// msgpack-cxx writes integral floats as integers; the stored forms keep float32 / float64.
void MessagePackWriter::Write(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutBigEndian(out_, MessagePackCode::Float32, bits, 4);
}

void MessagePackWriter::Write(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    PutBigEndian(out_, MessagePackCode::Float64, bits, 8);
}

void MessagePackWriter::Write(std::string_view text) {
    Sink s{&out_};
    Packer p(s);
    p.pack_str(static_cast<uint32_t>(text.size()));
    p.pack_str_body(text.data(), static_cast<uint32_t>(text.size()));
}

void MessagePackWriter::WriteBytes(std::span<const uint8_t> bytes) {
    Sink s{&out_};
    Packer p(s);
    p.pack_bin(static_cast<uint32_t>(bytes.size()));
    p.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

void MessagePackWriter::WriteRaw(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

}  // namespace engine
