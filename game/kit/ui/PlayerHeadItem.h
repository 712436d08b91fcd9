#pragma once
// A player's identity in lists: the head picture from a web address, tinted while it loads
// (spriteColor[0]) and once loaded (spriteColor[1]; an index past the end takes the last entry,
// an empty list leaves the tint alone), and the gender mark.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/kit/Gender.h"

namespace engine::ui {
class Image;
struct Sprite;
}  // namespace engine::ui
namespace Com::Vantor::EngineBase {
class WebImage;
}

// Gender to picture; a missing gender gives no picture.
struct GenderSprite {
    std::map<Gender, std::shared_ptr<engine::ui::Sprite>> sprites;
    std::shared_ptr<engine::ui::Sprite> Get(Gender gender) const {
        auto it = sprites.find(gender);
        return it == sprites.end() ? nullptr : it->second;
    }
};

class PlayerHeadItem : public engine::Behaviour {
public:
    engine::Ref<Com::Vantor::EngineBase::WebImage> headIcon;
    std::shared_ptr<engine::ui::Sprite> defaultSprite;
    std::vector<engine::Color> spriteColor;
    std::optional<std::string> currentUrl;
    std::optional<bool> lastLoaded;  // the web image's last answer

    void SetHeadUrl(const std::string& url);

private:
    void Tint(size_t index);
};

class PlayerGenderMark : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> markImage;
    GenderSprite markSprites;
    void SetGender(Gender gender);
};
