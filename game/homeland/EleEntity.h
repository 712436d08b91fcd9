#pragma once
// The view of one placed element of a land: its id and configured tags (set by the map creator),
// and, once the element is unlocked and the element manager initialises it, the player's data and
// the configuration. Init keeps the first data until Release; a released view keeps its identity
// and can be initialised again. Registered in the world entity registry under its id while
// initialised.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/homeland/RegisteredEntity.h"
#include "game/homeland/ElementDataProfile.h"

class CharacterPlayer;
namespace request {
class ElementOperateReq;
}

class EleEntity : public RegisteredEntity {
public:
    int32_t id = 0;
    std::vector<std::string> tags;  // "visible_when_locked": shown while locked

    ElementDataProfile Data;
    std::shared_ptr<homeland_model::ElementInfoProfile> Info;

    int32_t Id() const override { return id; }
    virtual const std::vector<std::string>& Tags() const { return tags; }
    bool HasTag(const std::string& tag) const;
    void SetIdentity(int32_t elementId, std::vector<std::string> elementTags);

    bool IsInitialised() const { return Initialized(); }
    // From the current land's data and profile of this element.
    void Init();
    void Init(ElementDataProfile data, std::shared_ptr<homeland_model::ElementInfoProfile> info);
    void Release();
    int inits = 0, releases = 0;

    // The element's current level (0 without data).
    int32_t Level() const;
    // The level entry being worked toward: the configured entry at index = level, or none.
    const homeland_model::ElementLevelCfg* CurrentLevelEntry() const;
    // 0 fully upgraded or no level configuration, 2 an upgrade timer runs, 1 upgradable.
    int32_t UpgradeState() const;

    // Sends one element operation of this element from the player through the dispatcher; false
    // when no land is running.
    bool SendOperate(request::ElementOperateReq& req) const;
    static int32_t PlayerId();
    static CharacterPlayer* Player();

protected:
    void OnRegister() override;
    void OnUnregister() override;
};
