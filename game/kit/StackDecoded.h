#pragma once
// A message decoded on an arena whose first block lives with it (on the stack for a local): its
// parts take no allocation of their own while they fit, and a larger message takes further blocks
// from the heap. For messages read where they are decoded and dropped after.
#include <cstddef>
#include <string_view>

#include <google/protobuf/arena.h>

template <class T, size_t kBlockSize = 4096>
class StackDecoded {
public:
    StackDecoded() : arena_(block_, sizeof block_), message_(google::protobuf::Arena::CreateMessage<T>(&arena_)) {}
    StackDecoded(const StackDecoded&) = delete;
    StackDecoded& operator=(const StackDecoded&) = delete;

    // The message from `bytes` (cleared first); false when they do not decode.
    bool Parse(std::string_view bytes) { return message_->ParseFromArray(bytes.data(), static_cast<int>(bytes.size())); }
    T& operator*() { return *message_; }
    T* operator->() { return message_; }

private:
    alignas(std::max_align_t) char block_[kBlockSize];
    google::protobuf::Arena arena_;
    T* message_;
};
