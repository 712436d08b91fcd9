#pragma once
// A card's star grade as a row of star marks: stars are made from the template on demand and kept
// (a smaller count hides the extra ones), coloured by an index into the row's colours.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Transform;
}

class ResStars : public engine::Behaviour {
public:
    std::string starPre = "ResStar";            // the star template (a plain image when not registered)
    engine::Ref<engine::Transform> starParent;  // own object when empty
    std::vector<engine::Color> starColors;
    std::vector<engine::Ref<engine::GameObject>> starList;

    void SetStarCount(int32_t count);
    // Colours every star; an index outside the colours changes nothing (a warning).
    void SetStarColor(int32_t index);
    // The stars shown.
    int32_t ShownCount() const;
};
