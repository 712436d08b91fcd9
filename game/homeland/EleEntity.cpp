/*
 * Binds an element id to its land data, answers level questions from that data and sends
 * operations for the element. SetIdentity has to run before the parameterless Init, which looks
 * everything up by `id`. Data and Info are set once per initialization, and the level methods
 * accept that either may be incomplete.
 */
#include "game/homeland/EleEntity.h"

#include <algorithm>

#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "proto/game/request.pb.h"

bool EleEntity::HasTag(const std::string& tag) const { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

void EleEntity::SetIdentity(int32_t elementId, std::vector<std::string> elementTags) {
    id = elementId;
    tags = std::move(elementTags);
}

void EleEntity::Init() {
    if (Initialized()) return;
    const LandDetail* land = HomelandContext::LandDetail.get();
    std::shared_ptr<homeland_model::ElementInfoProfile> info;
    if (land)
        if (const auto* p = land->ElementProfiles.Find(id)) info = *p;
    // Without a current land the element still initializes, with an empty profile and level 0.
    Init(land ? ElementDataProfile::From(*land, id) : ElementDataProfile{}, std::move(info));
}

void EleEntity::Init(ElementDataProfile data, std::shared_ptr<homeland_model::ElementInfoProfile> info) {
    // A second call is ignored and the data passed with it is dropped.
    if (Initialized()) return;
    // Assigned here, not in an init step: a step capturing all three outgrows std::function's buffer.
    Data = std::move(data);
    Info = std::move(info);
    LifecycleBehaviour::Init();
}

void EleEntity::Release() { LifecycleBehaviour::Release(); }

void EleEntity::OnRegister() {
    RegisteredEntity::OnRegister();
    ++inits;
}

void EleEntity::OnUnregister() {
    RegisteredEntity::OnUnregister();
    ++releases;
}

int32_t EleEntity::Level() const { return Data.basic && Data.basic->levelStage ? Data.basic->levelStage->lv.Value() : 0; }

const homeland_model::ElementLevelCfg* EleEntity::CurrentLevelEntry() const {
    if (!Info || !Info->attr || !Info->attr->level) return nullptr;
    const auto& list = Info->attr->level->levelV2;
    const int32_t lv = Level();
    // The level itself is the list index, so level 2 reads the third entry; a level outside the
    // list gives null.
    if (lv < 0 || lv >= static_cast<int32_t>(list.size())) return nullptr;
    return list[lv].get();
}

// Gives 0 when there is no level list or the last level is reached, 2 while an end time is set and
// 1 otherwise. With a last level of 5, level 3 gives 1, or 2 once `endTime` is not 0.
int32_t EleEntity::UpgradeState() const {
    if (!Info || !Info->attr || !Info->attr->level || Info->attr->level->levelV2.empty()) return 0;
    const auto& last = Info->attr->level->levelV2.back();
    if (!last || Level() >= last->lv) return 0;
    return Data.basic && Data.basic->levelStage && Data.basic->levelStage->endTime.Value() != 0 ? 2 : 1;
}

CharacterPlayer* EleEntity::Player() {
    auto* game = dynamic_cast<CoreGame*>(HomelandContext::Game);
    return game ? game->Player() : nullptr;
}

int32_t EleEntity::PlayerId() {
    CharacterPlayer* p = Player();
    return p ? p->Id() : 0;
}

bool EleEntity::SendOperate(request::ElementOperateReq& req) const {
    auto dispatcher = HomelandContext::Dispatcher;
    // On false the request is unchanged and nothing was submitted. True means handed to the
    // dispatcher, not answered.
    if (!dispatcher || !dispatcher->Attached()) return false;
    req.set_operatefromid(PlayerId());
    req.set_landid(HomelandContext::LandDetail ? HomelandContext::LandDetail->LandId : 0);
    // An entry the caller has already filled for this element is kept; otherwise a bare one is
    // added.
    if (!req.operatemap().contains(id)) (*req.mutable_operatemap())[id].set_eleid(id);
    dispatcher->Submit(req, {id});
    return true;
}
