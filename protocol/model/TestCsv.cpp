/*
 * Gives a TestCsv its own Id as model key.
 */
#include "model/Component.h"

namespace Core::Model {

int32_t TestCsv::GetModelKey() const { return Id; }

}  // namespace Core::Model
