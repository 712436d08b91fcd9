#include "model/ElementConfig.h"

namespace Core::Model::WorldV2::ElementConfig {

// The last two decimal digits, with the sign of id (truncating remainder).
public_::GroupType ElementGroupInfo::ToGroupType(int32_t id) { return static_cast<public_::GroupType>(id % 100); }

}  // namespace Core::Model::WorldV2::ElementConfig
