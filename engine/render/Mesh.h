#pragma once
// A mesh asset as recorded state: its name and the bone names it was skinned to (bind order).
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Mesh : public Object {
public:
    std::string name;
    std::vector<std::string> boneNames;
};

}  // namespace engine
