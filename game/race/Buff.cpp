/*
 * Runs a racer's buffs by name and ends them by the wall clock. Add stamps the start time, Tick
 * ends a buff whose duration is over, and Remove ends it early.
 */
#include "game/race/Buff.h"

#include "game/kit/ClockUtils.h"

void BuffBase::Begin() { startTime = ClockUtils::NowMilliseconds(); }

void BuffList::Add(std::shared_ptr<BuffBase> buff) {
    if (!buff) return;
    auto& list = buffs_[buff->name];
    if (!list.empty()) return;
    list.push_back(buff);
    buff->Begin();
}

void BuffList::Tick(float dt) {
    for (auto& [name, list] : buffs_) {
        // Runs backwards so that erasing an entry does not shift those still to be visited.
        for (size_t i = list.size(); i-- > 0;) {
            // This copy keeps the buff alive after the erase. End runs when the list has already
            // let go, so Has no longer counts it.
            auto buff = list[i];
            buff->Tick(dt);
            if (ClockUtils::NowMilliseconds() - buff->startTime >= buff->duration) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                buff->End();
            }
        }
    }
}

void BuffList::Remove(const std::string& name) {
    auto it = buffs_.find(name);
    if (it == buffs_.end()) return;
    auto& list = it->second;
    for (size_t i = list.size(); i-- > 0;) {
        auto buff = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        buff->End();
    }
}

bool BuffList::Has(const std::string& name) const {
    auto it = buffs_.find(name);
    return it != buffs_.end() && !it->second.empty();
}
