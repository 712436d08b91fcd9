#pragma once
// Growable byte array with read and write positions and a process-wide pool of free instances.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Vantor::Framework::Network::Kcp::Core {

class ByteBuffer {
public:
    static constexpr int poolMaxCount = 200;

    explicit ByteBuffer(int capacity = 0);
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // A buffer of `capacity` bytes; from the pool: the most recently returned free instance
    // (whatever its size; it grows on demand) or a new one when the pool is empty.
    static std::unique_ptr<ByteBuffer> Allocate(int capacity, bool fromPool = false);
    // A buffer holding a copy of `bytes` (appended to a pooled instance when taken from the pool).
    static std::unique_ptr<ByteBuffer> Allocate(std::span<const uint8_t> bytes, bool fromPool = false);
    // Gives the instance back: a pooled one goes to the pool while it holds fewer than
    // `poolMaxCount`, anything else is freed.
    static void ClearObj(std::unique_ptr<ByteBuffer> buffer);
    static int PoolCount();

    // Read and write positions and marks to 0; capacity back to the array's length.
    void Clear();
    // Cleared; an array longer than `maxLength` is freed.
    void Trim(int maxLength);
    // Cleared, with an array of at least `minLength` bytes (exactly that when it has to grow).
    void Reset(int minLength);

    void WriteByte(uint8_t value);
    // Nothing when startIndex < 0 or length < 1.
    void WriteBytes(const uint8_t* bytes, int startIndex, int length);
    void WriteBytes(std::span<const uint8_t> bytes);

    // Reads are bounded by the write position: past it they throw "no more readable bytes".
    uint8_t ReadByte();
    std::vector<uint8_t> ReadBytes(int len);
    std::vector<uint8_t> ReadBytes(int index, int len);
    // Advances the read position by `len` readable bytes without copying them.
    void SkipBytes(int len);

    // A copy of the readable bytes.
    std::vector<uint8_t> ToArray() const;
    std::span<const uint8_t> Readable() const { return {buf_.get() + readIndex_, size_t(ReadableBytes())}; }

    void EnsureWritableBytes(int minBytes);

    int ReaderIndex() const { return readIndex_; }
    void SetReaderIndex(int index);
    int WriterIndex() const { return writeIndex_; }
    // Ignored when negative; beyond the array it throws.
    void SetWriterIndex(int index);
    int ReadableBytes() const { return writeIndex_ - readIndex_; }
    int Capacity() const { return capacity_; }
    int Length() const { return length_; }
    uint8_t* RawBuffer() { return buf_.get(); }
    const uint8_t* RawBuffer() const { return buf_.get(); }
    bool IsPool() const { return isPool_; }

    void MarkReaderIndex() { markReadIndex_ = readIndex_; }
    void ResetReaderIndex() { readIndex_ = markReadIndex_; }
    void MarkWriterIndex() { markWirteIndex_ = writeIndex_; }
    void ResetWriterIndex() { writeIndex_ = markWirteIndex_; }

    // The length the array grows to from `length` to hold at least `minLength` bytes.
    static int GrownLength(int length, int minLength);

private:
    void GrowTo(int minLength);
    void CheckReadable(int len) const;

    std::unique_ptr<uint8_t[]> buf_;
    int length_ = 0;
    int readIndex_ = 0;
    int writeIndex_ = 0;
    int markReadIndex_ = 0;
    int markWirteIndex_ = 0;
    int capacity_ = 0;
    bool isPool_ = false;
};

}  // namespace Vantor::Framework::Network::Kcp::Core
