#pragma once
// A user record's item counts: read (0 when absent) and set (the rest of the item kept).
#include <cstdint>

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox::game {

int64_t RecordCount(const ::Core::Model::Base::UserData& user, int32_t key);
// Nothing without the record's base data.
void SetRecordCount(::Core::Model::Base::UserData& user, int32_t key, int64_t count);

}  // namespace sandbox::game
