/*
 * Shows an account's level and its progress within that level. ShowExp keeps the last level found
 * and looks up another one only when the experience falls outside it.
 */
#include "game/account/ui/PlayerLevelSlider.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/homeland/AccountLevelLookup.h"
#include "model/SocialMail.h"
#include "protocol/model/component/utils/RangeModelUtils.h"

void PlayerLevelSlider::Awake() {
    if (!resIcon) return;
    auto sprite = std::make_shared<engine::ui::Sprite>();
    sprite->name = engine::Format("icon_digital_{0}", kExpItemKey);
    resIcon->sprite = sprite;
}

// For a level from 100 to 300, experience 150 gives a fill of 50 / 200 = 0.25 and the text
// "50/200".
void PlayerLevelSlider::ShowExp(int64_t exp) {
    namespace Range = Core::Model::Component::Utils::RangeModelUtils;
    // The INT32_MAX test must come before the cast, which would otherwise cut a large experience
    // down to a wrong value.
    if (!levelCfg || exp > INT32_MAX || !Range::InRange(*levelCfg, int32_t(exp))) {
        auto found = AccountLevelLookup::FindLevel(exp);
        if (!found) {
            engine::Log::Warning("no account level holds experience " + std::to_string(exp));
            return;
        }
        levelCfg = std::move(found);
    }
    const auto& cfg = *levelCfg;
    if (levelText) levelText->text = std::to_string(cfg.lv);
    const bool top = cfg.end == -1;
    float fill = 1;
    // A level whose start equals its end skips the division by zero and keeps the full bar.
    if (!top && cfg.end != cfg.start) fill = std::clamp(float(exp - cfg.start) / float(cfg.end - cfg.start), 0.0f, 1.0f);
    if (top) fill = 0;  // the formula turns negative with end -1
    if (slider) {
        slider->SetValue(fill);
        if (slider->progressText)
            slider->progressText->text = top ? "Max" : engine::Format("{0}/{1}", exp - cfg.start, int64_t(cfg.end) - cfg.start);
    }
}
