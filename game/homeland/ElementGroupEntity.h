#pragma once
// The view of one element group of the map: its id, the element views gathered under it, and its
// group type (the group id modulo 100). Initialised when the first member has data.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "protocol/model/ModelConstants.h"

class EleEntity;

class ElementGroupEntity : public engine::Behaviour {
public:
    int32_t groupId = 0;
    std::vector<EleEntity*> entities;
    // The template's group type; the map creator finds group templates by it.
    int32_t templateGroupType = 0;
    virtual int32_t GroupType() const { return templateGroupType; }
    static int32_t GroupTypeOf(int32_t groupId) { return groupId % ModelConstants::Hundred; }

    virtual int32_t GroupKind() const { return 0; }
    bool IsInitialised() const { return initialised_; }
    // The group's own set-up runs before it counts as initialised, its tear-down while it still does.
    virtual void Init() {
        if (initialised_) return;
        OnGroupInit();
        initialised_ = true;
        ++inits;
    }
    virtual void Release() {
        if (!initialised_) return;
        OnGroupRelease();
        initialised_ = false;
        ++releases;
    }
    int inits = 0, releases = 0;

protected:
    // A plain group gathers its members and does nothing more.
    virtual void OnGroupInit() {}
    virtual void OnGroupRelease() {}

private:
    bool initialised_ = false;
};

// The group view base's other name.
using ElementGroupEntityBase = ElementGroupEntity;
