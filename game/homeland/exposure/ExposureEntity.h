#pragma once
// An exposure's world object and the trigger it drives. The manager makes the entity from its
// template and calls Init once; the entity's open hook starts its trigger. A payload trigger
// decodes the exposure's `ext` when initialised; one whose payload is refused stays inert.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/classes2/ui/UiEntity.h"

namespace Core::Model::Exposure {
struct ExposureData;
}

class ExposureEntity : public UiEntity {
public:
    std::shared_ptr<::Core::Model::Exposure::ExposureData> Data;
    int32_t VirtualPointId = 0;  // the spot element
    std::function<void()> DestroyEntity;

    // Stores the three values and opens the entity, unless it is open.
    void Init(int32_t virtualPointId, std::shared_ptr<::Core::Model::Exposure::ExposureData> data,
              std::function<void()> destroyEntity);
    bool IsOpen() const { return Initialized(); }
    void Close() { UiEntity::Release(); }
    const std::string& ExposureId() const;
};

class ExposureTrigger : public engine::Behaviour {
public:
    ExposureEntity* entity = nullptr;
    virtual void Init(ExposureEntity* owner) { entity = owner; }
    virtual void OnPlayerEnter() {}
    virtual void OnPlayerExit() {}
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
