/*
 * Supplies the conditions and actions from which a worker character's behaviour tree is built.
 * Conditions read the land data and the live elements; the crop conditions also store their pick
 * in a tree variable, which the crop actions read, work on and clear when they finish. Most
 * actions that do work turn a target element into its Interactable and place a request on the
 * character. The base action raises the shared "running" variable around each action and leaves
 * Begin and Finish to the derived ones. Fields must be set before OnAwake, because that is where
 * the variables are bound by name.
 */
#include "game/survival/WorkerTasks.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "foundation/kit/CollectionKit.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/ModelAliases.h"
#include "game/survival/RoleQuery.h"
#include "game/survival/ui/HeadTipBubble.h"
#include "game/guide/PlayerProximityDetected.h"
#include "model/ElementConfig.h"
#include "model/RoleBird.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/BackItemManager.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterAnim.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/FarmActions.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/CropEntity.h"

using engine::BehaviourStatus;

namespace {

BehaviourStatus Answer(bool holds) { return holds ? BehaviourStatus::Success : BehaviourStatus::Failure; }

// The live element the character is bound to. Null covers a missing character as well, so callers
// that get a target through this need no separate check of the character.
EleEntity* BoundElement(const CharacterNPC* npc) {
    MapEntityStore* store = npc ? HomelandContext::MapData.get() : nullptr;
    const engine::Ref<EleEntity>* found = store ? store->Elements().Find(npc->BindElementId()) : nullptr;
    return found ? found->Get() : nullptr;
}

Interactable* WorkOn(EleEntity* e) { return e ? e->GetGameObject()->GetComponent<Interactable>() : nullptr; }

EleEntity* Registered(int32_t id) {
    MapEntityStore* store = HomelandContext::MapData.get();
    const engine::Ref<EleEntity>* found = store ? store->Elements().Find(id) : nullptr;
    return found ? found->Get() : nullptr;
}

// The lookup's result is dropped on purpose: d stays null when nothing is found, and callers test
// the pointer.
std::shared_ptr<homeland_model::ProductStageData> StageOf(int32_t id) {
    std::shared_ptr<homeland_model::ProductStageData> d;
    ElementDataExtensions::TryGetProductStage(id, d);
    return d;
}

bool HasLandRecord(int32_t id) {
    std::shared_ptr<homeland_model::ElementData> data;
    return ElementDataExtensions::TryGetElementData(id, data) && data;
}

// The ids of the element type in the region of `id`'s tile; false without a region entry.
bool RegionIds(int32_t id, int32_t type, std::vector<int32_t>& out) {
    auto land = ElementDataExtensions::LandDetail();
    int32_t tileId = 0;
    if (!land || !ElementQuery::TryGetTileOf(id, tileId)) return false;
    const auto* tile = land->TileProfiles.Find(tileId);
    if (!tile || !*tile || !(*tile)->basic) return false;
    const auto* byType = land->ElementsByRegionAndType.Find((*tile)->basic->regionId);
    if (!byType) return false;
    // A region that has no element of this type still answers true, with an empty list; false is
    // kept for a tile or region that cannot be found.
    const auto* ids = byType->Find(type);
    out = ids ? *ids : std::vector<int32_t>{};
    return true;
}

HeadTipBubble* BubbleOf(CharacterNPC* npc) { return npc ? npc->GetHeadTipBubble() : nullptr; }

void HideBubble(CharacterNPC* npc) {
    if (HeadTipBubble* b = BubbleOf(npc)) b->Hide();
}

void SayText(CharacterNPC* npc, const std::string& key) {
    // An empty key leaves the bubble as it is, including a text that is still showing.
    if (key.empty()) return;
    if (HeadTipBubble* b = BubbleOf(npc)) b->Show(engine::Localization::Get(key));
}

}  // namespace

namespace worker_tasks {

void RegisterAll() {
    // The function-local static runs the registrations on the first call and skips them on later
    // ones. A new task type needs its own line here to be registered.
    static const bool done = [] {
        engine::BehaviourTaskRegistry::Register<CndCharActive>("CndCharActive");
        engine::BehaviourTaskRegistry::Register<CndCharBindConstruction>("CndCharBindConstruction");
        engine::BehaviourTaskRegistry::Register<CndCharPlayerNearby>("CndCharPlayerNearby");
        engine::BehaviourTaskRegistry::Register<CndCharCrop>("CndCharCrop");
        engine::BehaviourTaskRegistry::Register<CndCharCropArena>("CndCharCropArena");
        engine::BehaviourTaskRegistry::Register<ActCharBubble>("ActCharBubble");
        engine::BehaviourTaskRegistry::Register<ActCharConstruction>("ActCharConstruction");
        engine::BehaviourTaskRegistry::Register<ActCharEmoji>("ActCharEmoji");
        engine::BehaviourTaskRegistry::Register<ActCharResting>("ActCharResting");
        engine::BehaviourTaskRegistry::Register<ActCharRestingBubble>("ActCharRestingBubble");
        engine::BehaviourTaskRegistry::Register<ActCharWave>("ActCharWave");
        engine::BehaviourTaskRegistry::Register<CndCharBagFull>("CndCharBagFull");
        engine::BehaviourTaskRegistry::Register<CndCharBindBagFull>("CndCharBindBagFull");
        engine::BehaviourTaskRegistry::Register<CndCharCropFarm>("CndCharCropFarm");
        engine::BehaviourTaskRegistry::Register<CndCharCropGather>("CndCharCropGather");
        engine::BehaviourTaskRegistry::Register<ActCharCropFarm>("ActCharCropFarm");
        engine::BehaviourTaskRegistry::Register<ActCharCropGather>("ActCharCropGather");
        engine::BehaviourTaskRegistry::Register<ActCharStore>("ActCharStore");
        engine::BehaviourTaskRegistry::Register<ActCharIdle>("ActCharIdle");
        return true;
    }();
    (void)done;
}

}  // namespace worker_tasks

// --- conditions ---------------------------------------------------------------------------------

void CndCharBasic::OnAwake() { characterNpc.Bind(Tree(), "CharacterNpc"); }

BehaviourStatus CndCharActive::OnUpdate() {
    CharacterNPC* npc = Npc();
    if (!npc || !npc->IsInitialised()) return BehaviourStatus::Failure;
    int32_t state = 0;
    const int32_t id = npc->BindElementId();
    // Needs a readable level state in either case; state 2, the one CndCharBindConstruction tests
    // for, counts as active even though the element is not built.
    return Answer(ElementQuery::TryGetLevelState(id, state) && (ElementQuery::IsBuilt(id) || state == 2));
}

BehaviourStatus CndCharBindConstruction::OnUpdate() {
    int32_t state = 0;
    return Answer(Npc() && ElementQuery::TryGetLevelState(Npc()->BindElementId(), state) && state == 2);
}

void CndCharPlayerNearby::OnAwake() {
    CndCharBasic::OnAwake();
    // Looked up once. If the character is not set when the task awakes, the condition fails until
    // OnAwake runs again.
    proximityDetected = Npc() ? Npc()->ProximityDetector() : nullptr;
}

BehaviourStatus CndCharPlayerNearby::OnUpdate() { return Answer(proximityDetected && proximityDetected->IsPlayerNear()); }

// Tests what the character itself carries; CndCharBindBagFull tests the store of the element it is
// bound to.
BehaviourStatus CndCharBagFull::OnUpdate() {
    const BackItemManager* back = Npc() ? Npc()->BackItems() : nullptr;
    return Answer(back && back->IsFull());
}

BehaviourStatus CndCharBindBagFull::OnUpdate() { return Answer(Npc() && ElementQuery::IsBagFull(Npc()->BindElementId())); }

// The value is the name of a tree variable, not a crop. An empty value keeps the default name.
void CndCharCropBasic::SetField(std::string_view name, std::string_view value) {
    if (name == "cropEle" && !value.empty()) cropVariable_ = std::string(value);
}

void CndCharCropBasic::OnAwake() {
    CndCharBasic::OnAwake();
    cropEle.Bind(Tree(), cropVariable_);
}

void CndCharCrop::OnAwake() {
    CndCharCropBasic::OnAwake();
    // Emptied first, so a task that awakes again without a character does not work from its former
    // storage.
    bindStorageInfo.reset();
    cropIds.clear();
    if (!Npc()) return;
    ElementQuery::TryGetStorageInfo(Npc()->BindElementId(), bindStorageInfo);
    cropIds = RoleQuery::GetCropsForStorage(Npc()->BindElementId());
}

BehaviourStatus CndCharCrop::OnUpdate() {
    // A crop that was already picked is kept without checking it again; the crop actions empty the
    // variable when they finish, which lets a new pick happen.
    if (cropEle.Get()) return BehaviourStatus::Success;
    if (!bindStorageInfo) return BehaviourStatus::Failure;
    // Shuffled on each search, so the first match below is a random one among the suitable crops.
    Com::Vantor::EngineBase::CollectionKit::Shuffle(&cropIds);
    for (int32_t id : cropIds) {
        auto stage = StageOf(id);
        if (!stage || ElementProductLogic::IsGrowing(*stage)) continue;
        // One storable product is enough: with storage items 1 and 2, a crop that yields 2 and 5
        // passes and one that yields only 5 does not.
        const bool stored = std::any_of(stage->productInfoMap.begin(), stage->productInfoMap.end(), [&](const auto& kv) {
            return kv.second && bindStorageInfo->storageItems.Contains(kv.second->resId);
        });
        if (!stored) continue;
        EleEntity* crop = Registered(id);
        // The data can name an element that has no live object; such a crop cannot be worked on.
        if (!crop) continue;
        cropEle.Set(engine::Ref<EleEntity>(crop));
        return BehaviourStatus::Success;
    }
    return BehaviourStatus::Failure;
}

void CndCharCropArena::OnAwake() {
    CndCharCropBasic::OnAwake();
    cropIds_.clear();
    auto land = ElementDataExtensions::LandDetail();
    if (!land || !land->Data) return;
    // Takes every element of the land, crops or not; CheckProduct sorts out the unsuitable ones on
    // each update. Elements added later are not seen until the next OnAwake.
    for (const auto& [id, data] : land->Data->elementMap) cropIds_.push_back(id);
    // Room for the largest possible result, so filling the list in OnUpdate does not reallocate.
    candidates_.reserve(cropIds_.size());
}

// Whether the element can be worked on now: it has a product that is not full, is not growing, has
// a stage to go on to, and its live object still has room for a worker.
bool CndCharCropArena::CheckProduct(int32_t cropId) const {
    auto stage = StageOf(cropId);
    if (!stage || stage->productInfoMap.Count() == 0) return false;
    // Products at 3 of 5 and 5 of 5 are not all full, so the crop stays in; 5 of 5 twice drops it.
    // A missing entry counts as full.
    const bool allFull = std::all_of(stage->productInfoMap.begin(), stage->productInfoMap.end(), [](const auto& kv) {
        return !kv.second || kv.second->productCnt.Value() >= kv.second->allProductCnt.Value();
    });
    if (allFull || ElementProductLogic::IsGrowing(*stage)) return false;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    // The next-stage test applies to elements whose profile has both a product and product stages;
    // others skip it and are judged by the remaining checks.
    if (ElementDataExtensions::TryGetProfile(cropId, profile) && profile && profile->attr && profile->attr->product &&
        profile->attr->productStage) {
        const auto* cfg = profile->attr->productStage->productStages.Find(stage->stage.Value());
        if (!cfg || !*cfg || (*cfg)->nextStage == 0) return false;
    }
    Interactable* work = WorkOn(Registered(cropId));
    return work && !work->IsFullSettled();
}

// The character's stat for the career whose tag the crop carries. The first matching tag decides:
// if the character has no stat for that career the result is 0, and later tags are not tried.
int64_t CndCharCropArena::GetAttr(int32_t cropId) const {
    const auto* roles = RoleQuery::GetRoleCfg();
    CharacterNPC* npc = Npc();
    if (!roles || !npc || npc->Config().CareerStats.empty()) return 0;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    if (!ElementDataExtensions::TryGetProfile(cropId, profile) || !profile || !profile->attr) return 0;
    for (const auto& [career, tag] : roles->careerTagMap) {
        if (!profile->attr->tags.Contains(tag)) continue;
        auto it = npc->Config().CareerStats.find(static_cast<int32_t>(career));
        return it == npc->Config().CareerStats.end() ? 0 : it->second;
    }
    return 0;
}

// Straight-line distance, height included. It is 0 when either side is missing; OnUpdate calls it
// after CheckProduct has found the live crop.
float CndCharCropArena::GetDis(int32_t cropId) const {
    EleEntity* crop = Registered(cropId);
    if (!crop || !Npc()) return 0;
    return (crop->GetTransform()->Position() - Npc()->GetTransform()->Position()).magnitude();
}

BehaviourStatus CndCharCropArena::OnUpdate() {
    if (cropEle.Get()) return BehaviourStatus::Success;
    candidates_.clear();
    for (int32_t id : cropIds_)
        if (CheckProduct(id)) candidates_.push_back({id, GetAttr(id), GetDis(id)});
    if (candidates_.empty()) return BehaviourStatus::Failure;
    // The higher stat wins and distance breaks ties: of (10, 8 away), (10, 3 away) and (5, 1 away)
    // the second comes first. Equal pairs keep the order of cropIds_.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
        return a.attr != b.attr ? a.attr > b.attr : a.dis < b.dis;
    });
    cropEle.Set(engine::Ref<EleEntity>(Registered(candidates_.front().id)));
    return BehaviourStatus::Success;
}

BehaviourStatus CndCharCropFarm::OnUpdate() {
    EleEntity* crop = cropEle.Get().Get();
    return Answer(crop && crop->GetGameObject()->GetComponent<CropStageEntity>());
}

// Asks for the same Interactable and IHarvestable that ActCharCropGather::Begin needs, plus a
// Gatherable, so a crop passing here gives that action something to request.
BehaviourStatus CndCharCropGather::OnUpdate() {
    EleEntity* crop = cropEle.Get().Get();
    engine::GameObject* go = crop ? crop->GetGameObject() : nullptr;
    return Answer(go && go->GetComponent<Gatherable>() && go->GetComponent<Interactable>() && dynamic_cast<IHarvestable*>(crop));
}

// --- actions ------------------------------------------------------------------------------------

void ActCharBasic::OnAwake() {
    running.Bind(Tree(), "running");
    characterNpc.Bind(Tree(), "CharacterNpc");
}

void ActCharBasic::OnStart() {
    // Raised before Begin, so the tree variable already reads true while the derived action
    // starts; OnEnd lowers it before Finish.
    running.Set(true);
    Begin();
}

void ActCharBasic::OnEnd() {
    running.Set(false);
    Finish();
}

// No current request means Success, whether the work is done or Begin never placed a request. An
// action without a target therefore ends without reporting a failure.
BehaviourStatus ActCharBasic::WatchRequest() const {
    return Npc() && Npc()->CurrentRequest() ? BehaviourStatus::Running : BehaviourStatus::Success;
}

// Has to name the same variable as the condition that picks the crop, or the action finds nothing
// to work on.
void ActCharCropBasic::SetField(std::string_view name, std::string_view value) {
    if (name == "cropEle" && !value.empty()) cropVariable_ = std::string(value);
}

void ActCharCropBasic::OnAwake() {
    ActCharBasic::OnAwake();
    cropEle.Bind(Tree(), cropVariable_);
}

// Without this the crop conditions would keep answering with the old crop, since they accept any
// that is still set.
void ActCharCropBasic::Finish() { cropEle.Set({}); }

void ActCharCropFarm::Begin() {
    Interactable* target = WorkOn(cropEle.Get().Get());
    if (!target || !Npc()) {
        cropEle.Set({});  // gone or nothing to work on: chosen anew
        return;
    }
    Npc()->RequestAction(ActionBasic::Find<ActionFarmSeeding>(), target, true);
}

void ActCharCropGather::Begin() {
    EleEntity* crop = cropEle.Get().Get();
    Interactable* target = WorkOn(crop);
    // Kept as a weak reference, because the crop may be destroyed while the character is still on
    // its way.
    product_ = engine::Ref<IHarvestable>(dynamic_cast<IHarvestable*>(crop));
    if (!target || !product_.Get() || !Npc()) {
        cropEle.Set({});
        product_ = {};
        return;
    }
    Npc()->RequestAction(ActionBasic::Find<ActionGather>(), target, true);
}

BehaviourStatus ActCharCropGather::OnUpdate() {
    IHarvestable* product = product_.Get();
    // A crop that is gone or no longer harvestable ends the action at once, even while the
    // character's request is still open.
    if (!product || !product->CanHarvest()) return BehaviourStatus::Success;
    return WatchRequest();
}

void ActCharCropGather::Finish() {
    product_ = {};
    // This override replaces the crop base's Finish, so it has to call it to clear the chosen
    // crop.
    ActCharCropBasic::Finish();
}

void ActCharStore::Begin() {
    Interactable* target = WorkOn(BoundElement(Npc()));
    if (!target) return;
    Npc()->RequestAction(ActionBasic::Find<ActionStore>(), target, true);
    PlayerProximityDetected* near = Npc()->ProximityDetector();
    // The emoji is shown only when the player is near enough to be detected; the store request is
    // made either way.
    if (near && near->IsPlayerNear())
        if (HeadTipEmoji* emoji = Npc()->GetHeadTipEmoji()) emoji->Show(EmojiType::Random);
}

void ActCharBubble::SetField(std::string_view name, std::string_view value) {
    if (name == "dialogue" && !value.empty()) dialogueVariable_ = std::string(value);
}

void ActCharBubble::OnAwake() {
    ActCharBasic::OnAwake();
    dialogue.Bind(Tree(), dialogueVariable_);
}

// The variable holds a localization key, not the text itself.
void ActCharBubble::Begin() { SayText(Npc(), dialogue.Get()); }

void ActCharBubble::Finish() { HideBubble(Npc()); }

void ActCharConstruction::SetField(std::string_view name, std::string_view value) {
    if (name == "dialogueOnStart") dialogueOnStart = std::string(value);
    else if (name == "dialogueOnEnd") dialogueOnEnd = std::string(value);
}

void ActCharConstruction::Begin() {
    // Elements that are not construction sites, or whose site offers no workable, leave the target
    // null, and then neither request nor start line follows.
    auto* site = dynamic_cast<IConstructionSite*>(BoundElement(Npc()));
    Workable* work = site ? site->ConstructionWorkable() : nullptr;
    Interactable* target = work ? work->Interactable : nullptr;
    if (!target) return;
    Npc()->RequestAction(ActionBasic::Find<ActionConstruction>(), target, true);
    SayText(Npc(), dialogueOnStart);
}

// Runs even when Begin found no target. The bubble is not hidden here; with an empty end key a
// start line stays as it was.
void ActCharConstruction::Finish() { SayText(Npc(), dialogueOnEnd); }

void ActCharEmoji::SetField(std::string_view name, std::string_view value) {
    struct Named {
        std::string_view name;
        EmojiType type;
    };
    // Accepts names and digits. A value not in the table, such as "3", leaves showType unchanged.
    static constexpr Named kTypes[] = {{"SayHi", EmojiType::SayHi}, {"Win", EmojiType::Win}, {"Fail", EmojiType::Fail},
                                       {"Random", EmojiType::Random}, {"0", EmojiType::SayHi}, {"1", EmojiType::Win},
                                       {"2", EmojiType::Fail}, {"4", EmojiType::Random}};
    if (name != "showType") return;
    for (const Named& n : kTypes)
        if (n.name == value) showType = n.type;
}

void ActCharEmoji::Begin() {
    if (HeadTipEmoji* emoji = Npc() ? Npc()->GetHeadTipEmoji() : nullptr) emoji->Show(showType);
}

void ActCharResting::OnAwake() {
    ActCharBasic::OnAwake();
    if (!Npc()) return;
    const int32_t bound = Npc()->BindElementId();
    std::vector<int32_t> decos;
    // Without a region entry the crop list is not loaded either, and FindTarget can fall through
    // to the bound element.
    if (!RegionIds(bound, static_cast<int32_t>(public_::ElementTypeDecorate), decos)) return;
    decoIds = std::move(decos);
    cropIds = RoleQuery::GetCropsForStorage(bound);
}

// Tries the region's decorations first, then the storage's crops, each in random order, and takes
// the first that is built, live and not full. The bound element is the last resort and is taken
// without those tests.
Interactable* ActCharResting::FindTarget() {
    auto restingMatch = [](int32_t id) -> Interactable* {
        if (!HasLandRecord(id) || !ElementQuery::IsBuilt(id)) return nullptr;
        Interactable* i = WorkOn(Registered(id));
        return i && !i->IsFull() ? i : nullptr;
    };
    for (std::vector<int32_t>* ids : {&decoIds, &cropIds}) {
        Com::Vantor::EngineBase::CollectionKit::Shuffle(ids);
        for (int32_t id : *ids)
            if (Interactable* i = id != 0 ? restingMatch(id) : nullptr) return i;
    }
    return WorkOn(BoundElement(Npc()));
}

void ActCharResting::Begin() {
    if (!Npc()) return;
    if (Interactable* target = FindTarget()) Npc()->RequestAction(ActionBasic::Find<ActionResting>(), target, true);
}

void ActCharRestingBubble::Begin() {
    CharacterNPC* npc = Npc();
    if (!npc) return;
    const int32_t bound = npc->BindElementId();
    // A full store takes precedence. Otherwise the first storage item is shown as not collected,
    // and without such an item no bubble appears.
    if (ElementQuery::IsBagFull(bound)) {
        if (HeadTipBubble* b = BubbleOf(npc)) b->Show(bound, HeadTipState::StorageFull, -1);
        return;
    }
    if (const int32_t item = RoleQuery::GetFirstStorageItem(bound); item != 0)
        if (HeadTipBubble* b = BubbleOf(npc)) b->Show(item, HeadTipState::NoCollect, 3);
}

void ActCharRestingBubble::Finish() { HideBubble(Npc()); }

void ActCharWave::Begin() {
    CharacterNPC* npc = Npc();
    if (!npc) return;
    if (CharacterAnim* a = npc->Anim()) {
        a->SetMoveState(MoveState::HighFive, false);
        a->StartIdleVariants(false);
    }
    // The greeting depends on whether the land has a record of the bound element.
    SayText(npc, HasLandRecord(npc->BindElementId()) ? "label_warehouse_before_scene_dia" : "label_scene_dia_hello");
}

// Undoes what Begin started: the bubble, the idle variants and the high-five state, each skipped
// if the character or its animation is missing.
void ActCharWave::Finish() {
    CharacterNPC* npc = Npc();
    HideBubble(npc);
    if (CharacterAnim* a = npc ? npc->Anim() : nullptr) {
        a->StopIdleVariants();
        a->SetMoveState(MoveState::Idle, false);
    }
}

void ActCharIdle::SetField(std::string_view name, std::string_view value) {
    // Exactly "true" counts; "True" or "1" switches the flag off.
    if (name == "immediately") immediately = value == "true";
}

void ActCharIdle::Begin() {
    if (CharacterAnim* a = Npc() ? Npc()->Anim() : nullptr) a->StartIdleVariants(immediately);
}

void ActCharIdle::Finish() {
    if (CharacterAnim* a = Npc() ? Npc()->Anim() : nullptr) {
        a->StopIdleVariants();
        a->SetMoveState(MoveState::Idle, false);
    }
}
