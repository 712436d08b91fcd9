#pragma once
// Item keys: an item named by one integer, id * 100 + type.
#include <cstdint>

#include "proto/public/public.pb.h"

namespace protocol {

// id * 100 + type, wrapping like 32-bit two's-complement arithmetic on overflow.
int32_t ItemKeyOf(int32_t id, int32_t type);
int32_t ItemKeyOf(const public_::Item& item);

// The item of a key: id = key / 100, type = key % 100 (truncating), with the given count.
public_::Item ItemFromKey(int32_t key, int64_t count);

}  // namespace protocol
