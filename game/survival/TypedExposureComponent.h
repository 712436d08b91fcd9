#pragma once
// An exposure trigger with typed data: Init keeps the entity and reads the data from the
// exposure's `ext`; data that cannot be read leaves the trigger inert.
#include <optional>
#include <string_view>

#include "game/exposure/ExposureEntity.h"

template <class T>
class TypedExposureComponent : public ExposureTrigger {
public:
    std::optional<T> payload;
    void Init(ExposureEntity* owner) override {
        ExposureTrigger::Init(owner);
        payload = owner ? Decode(owner->ExposureId(), ExposureExtOf(*owner)) : std::nullopt;
    }
    // A payload was read: the trigger acts.
    bool Armed() const { return payload.has_value(); }

protected:
    virtual std::optional<T> Decode(std::string_view exposureId, std::string_view ext) = 0;
};
