#include "network/kcp/core/ByteBuffer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "engine/base/Exceptions.h"

namespace Vantor::Framework::Network::Kcp::Core {

namespace {

struct Pool {
    std::mutex mutex;
    std::vector<ByteBuffer*> free;
    Pool() { free.reserve(ByteBuffer::poolMaxCount); }
    ~Pool() {
        for (ByteBuffer* b : free) delete b;
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // outlives every static user; freed with the process
    return *pool;
}

int NextPowerOfTwo(int value) {
    int p = 1;
    while (p < value) p <<= 1;
    return p;
}

}  // namespace

ByteBuffer::ByteBuffer(int capacity) {
    if (capacity < 0) capacity = 0;
    if (capacity > 0) buf_.reset(new uint8_t[size_t(capacity)]);
    length_ = capacity;
    capacity_ = capacity;
}

std::unique_ptr<ByteBuffer> ByteBuffer::Allocate(int capacity, bool fromPool) {
    if (!fromPool) return std::make_unique<ByteBuffer>(capacity);
    ByteBuffer* taken = nullptr;
    {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (!pool.free.empty()) {
            taken = pool.free.back();
            pool.free.pop_back();
        }
    }
    std::unique_ptr<ByteBuffer> result(taken ? taken : new ByteBuffer(capacity));
    result->isPool_ = true;
    return result;
}

std::unique_ptr<ByteBuffer> ByteBuffer::Allocate(std::span<const uint8_t> bytes, bool fromPool) {
    if (!fromPool) {
        auto result = std::make_unique<ByteBuffer>(int(bytes.size()));
        if (!bytes.empty()) std::memcpy(result->buf_.get(), bytes.data(), bytes.size());
        result->writeIndex_ = int(bytes.size());
        return result;
    }
    auto result = Allocate(int(bytes.size()), true);
    result->WriteBytes(bytes);
    return result;
}

void ByteBuffer::ClearObj(std::unique_ptr<ByteBuffer> buffer) {
    if (!buffer) return;
    if (buffer->isPool_) {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (int(pool.free.size()) < poolMaxCount) {
            buffer->Clear();
            pool.free.push_back(buffer.release());
            return;
        }
    }
    buffer->buf_.reset();
    buffer->length_ = buffer->capacity_ = 0;
    buffer->readIndex_ = buffer->writeIndex_ = buffer->markReadIndex_ = buffer->markWirteIndex_ = 0;
}

int ByteBuffer::PoolCount() {
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    return int(pool.free.size());
}

void ByteBuffer::Clear() {
    readIndex_ = writeIndex_ = markReadIndex_ = markWirteIndex_ = 0;
    capacity_ = length_;
}

void ByteBuffer::Trim(int maxLength) {
    if (length_ > maxLength) {
        buf_.reset();
        length_ = 0;
    }
    Clear();
}

void ByteBuffer::Reset(int minLength) {
    if (length_ < minLength) {
        buf_.reset(new uint8_t[size_t(minLength)]);
        length_ = minLength;
    }
    Clear();
}

int ByteBuffer::GrownLength(int length, int minLength) {
    if (minLength <= length) return length;
    int grown = length == 0 ? 2 : 2 * NextPowerOfTwo(length);
    if (grown < minLength) grown = 2 * NextPowerOfTwo(minLength);
    return grown;
}

void ByteBuffer::GrowTo(int minLength) {
    if (minLength <= length_) return;
    int grown = GrownLength(length_, minLength);
    std::unique_ptr<uint8_t[]> bigger(new uint8_t[size_t(grown)]);
    if (length_ > 0) std::memcpy(bigger.get(), buf_.get(), size_t(length_));
    buf_ = std::move(bigger);
    length_ = grown;
    capacity_ = grown;
}

void ByteBuffer::WriteByte(uint8_t value) {
    GrowTo(writeIndex_ + 1);
    buf_[size_t(writeIndex_++)] = value;
}

void ByteBuffer::WriteBytes(const uint8_t* bytes, int startIndex, int length) {
    if (startIndex < 0 || length < 1 || bytes == nullptr) return;
    GrowTo(writeIndex_ + length);
    std::memcpy(buf_.get() + writeIndex_, bytes + startIndex, size_t(length));
    writeIndex_ += length;
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> bytes) { WriteBytes(bytes.data(), 0, int(bytes.size())); }

void ByteBuffer::CheckReadable(int len) const {
    if (len < 0 || len > ReadableBytes()) throw engine::IndexOutOfRangeException("no more readable bytes");
}

uint8_t ByteBuffer::ReadByte() {
    CheckReadable(1);
    return buf_[size_t(readIndex_++)];
}

std::vector<uint8_t> ByteBuffer::ReadBytes(int len) {
    CheckReadable(len);
    std::vector<uint8_t> out(buf_.get() + readIndex_, buf_.get() + readIndex_ + len);
    readIndex_ += len;
    return out;
}

std::vector<uint8_t> ByteBuffer::ReadBytes(int index, int len) {
    CheckReadable(len);
    if (index < 0 || index + len > writeIndex_) throw engine::IndexOutOfRangeException("no more readable bytes");
    std::vector<uint8_t> out(buf_.get() + index, buf_.get() + index + len);
    readIndex_ += len;
    return out;
}

void ByteBuffer::SkipBytes(int len) {
    CheckReadable(len);
    readIndex_ += len;
}

std::vector<uint8_t> ByteBuffer::ToArray() const {
    return std::vector<uint8_t>(buf_.get() + readIndex_, buf_.get() + writeIndex_);
}

void ByteBuffer::EnsureWritableBytes(int minBytes) {
    if (capacity_ - writeIndex_ >= minBytes) return;
    if (readIndex_ >= minBytes) {
        int readable = ReadableBytes();
        std::memmove(buf_.get(), buf_.get() + readIndex_, size_t(readable));
        writeIndex_ -= readIndex_;
        readIndex_ = 0;
        return;
    }
    GrowTo(length_ + minBytes);
}

void ByteBuffer::SetReaderIndex(int index) {
    if (index < 0 || index > writeIndex_) throw engine::ArgumentOutOfRangeException("reader index out of range");
    readIndex_ = index;
}

void ByteBuffer::SetWriterIndex(int index) {
    if (index < 0) return;
    if (index > length_) throw engine::ArgumentOutOfRangeException("writer index beyond the buffer");
    writeIndex_ = index;
}

}  // namespace Vantor::Framework::Network::Kcp::Core
