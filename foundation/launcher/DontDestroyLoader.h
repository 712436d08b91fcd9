#pragma once
// Instantiates the application-wide objects once; the copies survive every scene change.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class DontDestroyLoader : public engine::Behaviour {
public:
    std::vector<engine::Template> objects;
    void Init();
};
