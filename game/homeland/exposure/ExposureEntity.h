#pragma once
// An exposure's world object and the trigger it drives. The manager makes the entity from its
// template and calls Init once; the entity's open hook starts its trigger. A payload trigger
// decodes the exposure's `ext` when initialised; one whose payload is refused stays inert.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/classes1/exposure/ExposureEntityRoot.h"
#include "game/classes1/exposure/ExposureViewBase.h"

// Init stores the three values and opens the entity, unless it is open.
class ExposureEntity : public ExposureEntityRoot {
public:
    bool IsOpen() const { return Initialized(); }
    void Close() { LifecycleBehaviour::Release(); }
    const std::string& ExposureId() const;
};

class ExposureTrigger : public ExposureViewBase {
public:
    void OnPlayerEnter() override {}
    void OnPlayerExit() override {}
};

template <class T>
class ExposurePayloadTrigger : public ExposureTrigger {
public:
    std::optional<T> payload;
    void Init(ExposureEntity* owner) override;
    // A payload was read: the trigger acts.
    bool Armed() const { return payload.has_value(); }

protected:
    virtual std::optional<T> Decode(std::string_view exposureId, std::string_view ext) = 0;
};

std::string_view ExposureExtOf(const ExposureEntity& entity);

template <class T>
void ExposurePayloadTrigger<T>::Init(ExposureEntity* owner) {
    ExposureTrigger::Init(owner);
    payload = owner ? Decode(owner->ExposureId(), ExposureExtOf(*owner)) : std::nullopt;
}
