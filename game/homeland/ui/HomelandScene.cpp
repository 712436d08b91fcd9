#include "game/homeland/ui/HomelandScene.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/CharacterMesh.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ui/ExposureTemplates.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/homeland/MapCreator.h"
#include "game/homeland/ui/RoleManager.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/homeland/ActorTriggerListener.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CharacterToolHolder.h"
#include "game/survival/CropViews.h"
#include "game/survival/ui/ConstructionTopInfo.h"
#include "game/homeland/ui/BuildingWorkshop.h"
#include "game/animals/BuildingAnimalPen.h"
#include "game/homeland/CharacterPlayerSkin.h"
#include "game/homeland/CharacterSkinBuilder.h"
#include "game/wishing/ui/BuildingShellWishing.h"
#include "game/homeland/CropMovableAgent.h"
#include "game/homeland/CropMovableEntity.h"
#include "game/homeland/ui/StateSwitcher.h"
#include "game/survival/ui/ExchangeHouseTopInfo.h"
#include "game/survival/ExchangeEntity.h"
#include "game/kit/ui/BubbleTipDisplay.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/crafting/ui/CraftingQueuePanel.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/homeland/ui/FarmGroupTopInfo.h"
#include "game/animals/ui/PenAnimal.h"
#include "game/homeland/VisualOnlyEntity.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/items/RewardAnimator.h"
#include "game/items/ui/CollectItemTemplates.h"
#include "game/items/ui/ResGetTip.h"
#include "game/kit/SceneCameras.h"
#include "game/kit/ViewCameraManager.h"
#include "game/photo/PhotoCameraControl.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/PlantActionBase.h"
#include "game/survival/ElementManager.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/survival/ui/TileEntityUpgrade.h"
#include "game/survival/MapManager.h"
#include "game/survival/SummonedManager.h"
#include "game/survival/TileEntity.h"
#include "game/homeland/ModelAssets.h"
#include "game/birds/BirdPerches.h"
#include "game/survival/ui/DecorationEntity.h"
#include "game/fishing/ui/CropFishPondEntity.h"
#include "game/survival/Interactable.h"
#include "game/survival/RandomArea.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/survival/EnvTriggers.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/birds/ui/BirdView.h"
#include "ui/widgets/ButtonNode.h"
#include "game/app/StagePause.h"

using Json = nlohmann::json;

namespace {
Json perches_ = Json::array();  // the perch clusters of the last description read
Json reactions_ = Json::array();  // the land's reactions to the player (golden tree, bear)
Json environment_ = Json::object();  // the names of the sun and the water the environment lights
constexpr const char* kPlayerSkin = "homeland_player_skin";
std::string playerSkin_;  // the player skin's template of the last description read, empty: none

constexpr const char* kExchangeRow = "ExchangeHouseTopItem";

engine::GameObject* Child(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.GetTransform());
    go->SetActive(active);
    return go;
}

// The member `key` of `j` read in place, or `none`.
const Json& In(const Json& j, const char* key, const Json& none) {
    const auto it = j.find(key);
    return it != j.end() ? *it : none;
}
const Json kNone, kNoPoints = Json::array(), kNoClips = Json::object();

engine::Vector3 Vec(const Json& j, engine::Vector3 fallback = {}) {
    if (!j.is_array() || j.size() < 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// A trigger area under `parent` that hands its events to `listener`.
TriggerRelay* Area(engine::GameObject& parent, float radius, ITriggerListener* listener) {
    engine::GameObject* go = Child(parent, "Trigger");
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = radius;
    auto* relay = go->AddComponent<TriggerRelay>();
    relay->AddListener(listener);
    return relay;
}

// The ride component a decoration description names, or none.
using RideMaker = EnvInteractBasic* (*)(engine::GameObject&);
template <class T>
EnvInteractBasic* MakeRide(engine::GameObject& root) {
    return root.AddComponent<T>();
}
RideMaker RideFactory(const std::string& name) {
    static const std::pair<const char*, RideMaker> rides[] = {
        {"EnvInteractCarousel", &MakeRide<EnvInteractCarousel>},     {"EnvInteractDanceStage", &MakeRide<EnvInteractDanceStage>},
        {"EnvInteractFerrisWheel", &MakeRide<EnvInteractFerrisWheel>}, {"EnvInteractShake", &MakeRide<EnvInteractShake>},
        {"EnvInteractSwing", &MakeRide<EnvInteractSwing>},           {"EnvInteractGenericSit", &MakeRide<EnvInteractGenericSit>},
    };
    for (const auto& [ride, make] : rides)
        if (name == ride) return make;
    return nullptr;
}

engine::AnimationClip Clip(const Json& clips, const char* key) { return {clips.value(key, std::string()), 1.0f, {}}; }

// A reaction of the land with its own trigger volume: the golden tree or the waving bear.
void BuildReaction(engine::GameObject& scene, const Json& r) {
    const std::string kind = r.value("kind", std::string());
    if (kind != "EnvTriggerGoldenTree" && kind != "EnvTriggerWavingBear") {
        engine::Log::Warning(std::string(HomelandScene::kSceneName) + ": reaction of unknown kind " + kind + " skipped");
        return;
    }
    engine::GameObject* go = Child(scene, r.value("name", kind).c_str());
    go->GetTransform()->SetPosition(Vec(In(r, "position", kNone)));
    auto* volume = go->AddComponent<engine::SphereCollider>();
    volume->isTrigger = true;
    volume->radius = r.value("radius", 2.0f);
    auto* animation = go->AddComponent<engine::AnimationPlayer>();
    const Json& clips = In(r, "clips", kNoClips);
    if (kind == "EnvTriggerGoldenTree") {
        auto* tree = go->AddComponent<EnvTriggerGoldenTree>();
        tree->animation = animation;
        tree->down = Clip(clips, "down");
        tree->rising = Clip(clips, "rising");
        tree->risingIdle = Clip(clips, "risingIdle");
    } else {
        auto* bear = go->AddComponent<EnvTriggerWavingBear>();
        bear->animation = animation;
        bear->wave = Clip(clips, "wave");
        bear->stop = Clip(clips, "stop");
    }
}

void BuildingParts(engine::GameObject& root, BuildingEntity* b, const Json& e, const engine::Template& site) {
    engine::GameObject* model = Child(root, "Root");
    b->root = model->GetTransform();
    b->meshRoot = Child(*model, "Mesh");
    b->uiRoot = Child(root, "UiRoot");
    b->triggerPoint = Child(root, "TriggerPoint", false);
    b->triggerPoint->GetTransform()->SetLocalPosition(Vec(e.value("triggerPoint", Json()), {0, 0, -2}));
    b->upgradePre = site;
    b->upgradeCameraPath = e.value("focusCamera", std::string());
    engine::GameObject* work = Child(root, "Construction");
    b->interactable = work->AddComponent<Interactable>();
    b->constructionWorkable = work->AddComponent<Workable>();
    engine::GameObject* mark = Child(root, "UpgradeEffect");
    b->upgradeEffectController = mark->AddComponent<UpgradeEffectController>();
    b->upgradeEffectController->upgradeEffectRoot = mark;
    b->upgradeEffectController->upgradeEffect = Child(*mark, "Mark", false);
    Area(root, e.value("triggerRadius", 2.5f), b);
}


}  // namespace

namespace {
// The templates of one description, registered by `keep` as they are read.
bool RegisterFrom(const std::string& text, MapAssetData& assets, std::vector<engine::Template>& made) {
    using HomelandScene::kSceneName;
    auto keep = [&made](std::string name, engine::Template::Recipe recipe) {
        engine::Template::Register(name, std::move(recipe));
        made.push_back(engine::Template::Get(name));
    };
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error(std::string(kSceneName) + ": the scene description does not read");
        return false;
    }
    assets = {};
    // A part of the description by reference (the tree's parts are not copied to be walked).
    static const Json kNoArray = Json::array(), kNoObject = Json::object();
    auto part = [&doc](const char* key, const Json& none) -> const Json& {
        const auto it = doc.find(key);
        return it != doc.end() ? *it : none;
    };
    InteractLimitBubble::RegisterTemplate();
    const std::string island = doc.value("island", std::string("island_entity"));
    keep(island, [](engine::GameObject& root) {
        auto* i = root.AddComponent<IslandEntity>();
        i->rootTile = Child(root, "Tiles")->GetTransform();
        i->rootElement = Child(root, "Elements")->GetTransform();
    });
    assets.islandEntityPre = engine::Template::Get(island);
    // The unlock frame of a locked tile: the white frame, the four requirement displays, the
    // fill-up bubble (hidden) and a trigger a little wider than the plot (6 units), so that the
    // player reaches it from the open side.
    const Json& frameDesc = part("tileFrame", kNoObject);
    const std::string frameName = frameDesc.value("name", std::string("tile_unlock_frame"));
    const engine::Vector3 frameSize = Vec(frameDesc.value("triggerSize", Json()), {8, 2, 8});
    keep(frameName, [frameSize](engine::GameObject& root) {
        auto* frame = root.AddComponent<TileEntityUpgrade>();
        frame->whiteFrame = Child(root, "WhiteFrame")->AddComponent<engine::SpriteRenderer>();
        const std::pair<TileUpgradeState**, const char*> states[] = {{&frame->coinState, "CoinState"},
                                                                     {&frame->homeLevelState, "HomeLevelState"},
                                                                     {&frame->tileProgState, "TileProgState"},
                                                                     {&frame->playerLevelState, "PlayerLevelState"}};
        for (const auto& [state, name] : states) {
            engine::GameObject* display = Child(root, name, false);
            *state = display->AddComponent<TileUpgradeState>();
            (*state)->resourceIcon = Child(*display, "Icon")->AddComponent<engine::SpriteRenderer>();
            (*state)->resourceText = Child(*display, "Text")->AddComponent<engine::ui::Text>();
        }
        frame->fillUpRoot = Child(root, "FillUp", false);
        engine::GameObject* bubble = Child(*frame->fillUpRoot, "Bubble");
        frame->fillUpBubble = bubble->AddComponent<PointBubbleBase>();
        PointBubbleBase::AddButton(*bubble, {1.2f, 1.2f, 0.2f});
        engine::GameObject* area = Child(root, "Trigger");
        auto* box = area->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = frameSize;
        area->AddComponent<TriggerRelay>()->AddListener(frame);
    });
    const engine::Template frameTemplate = engine::Template::Get(frameName);
    for (const auto& t : part("tiles", kNoArray)) {
        const std::string name = t.get<std::string>();
        keep(name, [frameTemplate](engine::GameObject& root) {
            auto* tile = root.AddComponent<TileEntity>();
            tile->root = Child(root, "Root")->GetTransform();
            tile->tileUpgradePre = frameTemplate;
        });
        assets.tileEntityPres.push_back(engine::Template::Get(name));
    }
    const Json& site = part("site", kNoObject);
    const std::string siteName = site.value("name", std::string("building_upgrade_site"));
    const float siteRadius = site.value("triggerRadius", 2.5f), progressY = site.value("progressY", 120.0f);
    keep(siteName, [siteRadius, progressY](engine::GameObject& root) {
        auto* s = root.AddComponent<BuildingUpgrade>();
        s->topInfo = ConstructionTopInfo::Build(*Child(root, "TopInfo"));
        s->topInfo->progressPanelY = progressY;
        s->uiRoot = Child(root, "UiRoot");
        s->constructionTrigger = Child(root, "ConstructionTrigger", false);
        s->constructingEffect = Child(root, "ConstructingEffect", false);
        s->meshRoot = Child(root, "PlotMesh");
        s->upgradeRoot = Child(root, "UpgradeRoot", false);
        Area(root, siteRadius, s);
        engine::GameObject* tip = Child(root, "TipArea");
        tip->AddComponent<TriggerRelay>();
        s->tipArea = tip->AddComponent<BuildingUpgradeTipArea>();
        s->tipArea->iconCanvas = Child(*tip, "UpgradeSign", false);
    });
    const engine::Template siteTemplate = engine::Template::Get(siteName);
    for (const auto& e : part("elements", kNoArray)) {
        const std::string model = e.value("modelId", std::string());
        const std::string kind = e.value("kind", std::string());
        engine::Template::Recipe recipe;
        if (kind == "BuildingMainHome") {
            const int levels = e.value("levels", 1);
            recipe = [e, siteTemplate, levels](engine::GameObject& root) {
                auto* b = root.AddComponent<BuildingMainHome>();
                BuildingParts(root, b, e, siteTemplate);
                b->stateSwitcher = root.AddComponent<LevelStateSwitcher>();
                for (int i = 0; i < levels; ++i)
                    b->stateSwitcher->meshes.push_back(Child(*b->meshRoot, ("Level" + std::to_string(i + 1)).c_str(), false));
            };
        } else if (kind == "BuildingWarehouse") {
            recipe = [e, siteTemplate](engine::GameObject& root) { BuildingParts(root, root.AddComponent<BuildingWarehouse>(), e, siteTemplate); };
        } else if (kind == "BuildingWorkshop") {
            recipe = [e, siteTemplate](engine::GameObject& root) {
                auto* w = root.AddComponent<BuildingWorkshop>();
                BuildingParts(root, w, e, siteTemplate);
                w->craftingCameraPath = e.value("craftingCamera", std::string());
                w->craftingTopInfo = CraftingTopInfo::Build(w->uiRoot->GetTransform());
                // The working look: the animator's "Play" or "Idle", with the objects shown in each.
                engine::GameObject* anim = Child(root, "WorkAnim");
                auto* controller = anim->AddComponent<WorkShopAnimatorController>();
                controller->animator = anim->AddComponent<engine::Animator>();
                controller->onPlayShowGo = Child(*anim, "Working");
                controller->onPlayNoShowGo = Child(*anim, "Resting");
                w->animatorController = controller;
            };
        } else if (kind == "BuildingAnimalPen") {
            recipe = [e, siteTemplate](engine::GameObject& root) {
                auto* pen = root.AddComponent<BuildingAnimalPen>();
                BuildingParts(root, pen, e, siteTemplate);
                pen->penAnimalPre = &PenAnimal::Build;
                pen->animalRoot = Child(root, "Animals")->GetTransform();
            };
        } else if (kind == "BuildingShellWishing") {
            recipe = [e, siteTemplate](engine::GameObject& root) {
                auto* w = root.AddComponent<BuildingShellWishing>();
                BuildingParts(root, w, e, siteTemplate);
                w->shellWishingCameraPath = e.value("wishingCamera", std::string());
                w->resType = e.value("resType", 0);
                w->animancer = w->root->GetGameObject()->AddComponent<engine::AnimationPlayer>();
                w->openTip = Child(*w->uiRoot, "OpenTip", false);
            };
        } else if (kind == "ExchangeEntity") {
            const float radius = e.value("triggerRadius", 2.5f);
            recipe = [radius](engine::GameObject& root) {
                auto* h = root.AddComponent<ExchangeEntity>();
                engine::GameObject* top = Child(root, "TopInfo");
                h->topInfo = top->AddComponent<ExchangeHouseTopInfo>();
                h->topInfo->infoRoot = top->GetTransform();
                if (!engine::Template::IsRegistered(kExchangeRow))
                    engine::Template::Register(kExchangeRow, [](engine::GameObject& row) {
                        auto* item = row.AddComponent<ExchangeHouseTopItem>();
                        for (auto [name, icon] : {std::pair{"CostIcon", &item->costIcon}, {"ConvertIcon", &item->convertIcon}, {"ExtraMark", &item->extraMarkIcon}})
                            *icon = Child(row, name)->AddComponent<engine::ui::Image>();
                        item->convertValue = Child(row, "ConvertValue")->AddComponent<engine::ui::Text>();
                    });
                h->topInfo->infoItem = engine::Template::Get(kExchangeRow);
                h->interactPoint = Child(root, "InteractPoint")->GetTransform();
                h->triggerPointView = Child(root, "TriggerPoint")->AddComponent<TriggerPointView>();
                h->animStageController = root.AddComponent<ExchangeAnimStageController>();
                engine::GameObject* bubble = Child(root, "Bubble");
                h->animStageController->bubble = bubble->AddComponent<BubbleTipDisplay>();
                h->animStageController->bubble->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
                h->animStageController->bubble->canvasGroup->alpha = 0;
                h->animStageController->stateSwitcher = root.AddComponent<ExchangeStateSwitcher>();
                auto* doors = root.AddComponent<ExchangeAnimMixer>();
                doors->mixer = Child(root, "Model")->AddComponent<engine::AnimationPlayer>();
                h->animStageController->stateSwitcher->exchange = doors;
                for (const char* look : {"Look_Default", "Look_Open"}) {  // one per ExchangeState
                    engine::GameObject* mesh = Child(root, look);
                    mesh->SetActive(look == std::string("Look_Default"));
                    h->animStageController->stateSwitcher->stateSwitcherVMs.push_back({mesh, {}});
                }
                TriggerRelay* area = Area(root, radius, h);
                area->AddListener(h->animStageController);
            };
        } else if (kind == "CropMovableEntity") {
            const float radius = e.value("triggerRadius", 1.0f);
            recipe = [radius](engine::GameObject& root) {
                auto* c = root.AddComponent<CropMovableEntity>();
                c->agent = root.AddComponent<CropMovableAgent>();
                c->uiRoot = Child(root, "UiRoot")->GetTransform();
                engine::GameObject* bubble = Child(*c->uiRoot->GetGameObject(), "Bubble");
                c->display = bubble->AddComponent<BubbleTipDisplay>();
                c->display->canvasGroup = bubble->AddComponent<engine::ui::CanvasGroup>();
                c->display->canvasGroup->alpha = 0;
                Area(root, radius, c);
            };
        } else if (kind == "BuildingEntity") {
            recipe = [e, siteTemplate](engine::GameObject& root) { BuildingParts(root, root.AddComponent<BuildingEntity>(), e, siteTemplate); };
        } else if (kind == "FarmGroupEntity") {
            const int cells = e.value("cells", 16);
            const float spacing = e.value("cellSpacing", 1.0f), radius = e.value("triggerRadius", 3.0f);
            const float widgetRadius = e.value("widgetRadius", radius);
            const std::string camera = e.value("focusCamera", std::string());
            recipe = [cells, spacing, radius, widgetRadius, camera](engine::GameObject& root) {
                auto* f = root.AddComponent<FarmGroupEntity>();
                f->interactable = root.AddComponent<Interactable>();
                f->interactable->use_range = radius;
                f->totalCellCount = cells;
                f->craftingCameraPath = camera;
                f->uiRoot = Child(root, "UiRoot");
                f->rootCanvas = f->uiRoot->AddComponent<engine::ui::CanvasGroup>();
                engine::GameObject* top = Child(*f->uiRoot, "TopInfo");
                f->farmGroupTopInfo = top->AddComponent<FarmGroupTopInfo>();
                ui::MakeButton(*top, f->farmGroupTopInfo, &FarmGroupTopInfo::OnClickBubble);
                auto* producing = top->AddComponent<ProducingInfo>();
                producing->filledProducingView = Child(*top, "FilledProducing");
                producing->filledCountDown = Child(*producing->filledProducingView, "CountDown")->AddComponent<engine::ui::Text>();
                f->farmGroupTopInfo->producingInfo = producing;
                const int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(cells)))));
                for (int i = 0; i < cells; ++i) {
                    engine::GameObject* c = Child(root, ("Cell_" + std::to_string(i)).c_str());
                    const float half = (side - 1) * spacing / 2;
                    c->GetTransform()->SetLocalPosition({(i % side) * spacing - half, 0, (i / side) * spacing - half});
                    f->farmGroupCells.push_back({c->AddComponent<PlantActionBase>(), 1});
                }
                Area(root, radius, f);
                engine::GameObject* widgets = Child(root, "WidgetArea");
                auto* sphere = widgets->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = widgetRadius;
                f->triggerListener = widgets->AddComponent<ActorTriggerListener>();
            };
        } else if (kind == "VisualOnlyEntity") {
            recipe = [](engine::GameObject& root) {
                root.AddComponent<VisualOnlyEntity>();
                Child(root, "Mesh");
            };
        } else if (kind == "CropStageEntity") {
            std::vector<FarmOperateType> operations;  // entry i: the operation stage i + 1 needs
            for (const auto& o : e.value("operateTypes", Json::array())) operations.push_back(static_cast<FarmOperateType>(o.get<int32_t>()));
            recipe = [operations](engine::GameObject& root) { CropViews::AddPlot(root, operations); };
        } else if (kind == "CropBirdEntity") {
            recipe = [](engine::GameObject& root) { root.AddComponent<CropBirdEntity>(); };
        } else if (kind == "CropFishPondEntity") {
            const float radius = e.value("triggerRadius", 1.5f), tipRadius = e.value("tipRadius", 5.0f);
            const engine::Vector3 area = Vec(e.value("swimArea", Json()), {1.5f, 1, 1.5f}), landing = Vec(e.value("landing", Json()), {1.5f, 0, -1.5f});
            recipe = [radius, tipRadius, area, landing](engine::GameObject& root) {
                auto* interactable = root.AddComponent<Interactable>();
                interactable->use_range = radius;
                auto* pond = root.AddComponent<CropFishPondEntity>();
                pond->interactable = interactable;
                engine::GameObject* swim = Child(root, "SwimArea");
                swim->GetTransform()->SetLocalScale({area.x, 1, area.z});
                pond->swimArea = swim->AddComponent<RandomArea>();
                pond->fishRoot = Child(root, "FishRoot")->GetTransform();
                engine::GameObject* land = Child(root, "FishLandingPos");
                land->GetTransform()->SetLocalPosition(landing);
                pond->fishLandingPos = land->GetTransform();
                Area(root, radius, pond);
                pond->AddTipIcon(*Child(root, "TipIcon"), tipRadius);
            };
        } else if (kind == "RoadEntity") {
            recipe = [](engine::GameObject& root) { root.AddComponent<RoadEntity>(); };
        } else if (kind == "DecorationEntity") {
            const float radius = e.value("triggerRadius", 2.0f);
            const std::string ride = e.value("ride", std::string());
            if (!ride.empty() && !RideFactory(ride)) {
                engine::Log::Warning(std::string(kSceneName) + ": decoration " + model + " of unknown ride " + ride + " stays a plain decoration");
            }
            const Json stage = e.value("propAnimation", Json());
            const Json stageClip = e.value("stageClip", Json());
            recipe = [radius, ride, stage, stageClip](engine::GameObject& root) {
                auto* d = root.AddComponent<DecorationEntity>();
                d->UIRoot = Child(root, "UIRoot");
                d->virCamera = Child(root, "VirtualCamera", false);
                TriggerRelay* area = Area(root, radius, d);
                auto* make = RideFactory(ride);
                if (!make) return;
                // The ride: the decoration's interactable and ride on its object, the close-up
                // camera, and the area that offers the interaction button.
                root.AddComponent<Interactable>();
                EnvInteractBasic* interact = make(root);
                interact->cinematicCamera = Child(root, "CinematicCamera", false);
                engine::GameObject* reach = Child(root, "RideTrigger");
                auto* sphere = reach->AddComponent<engine::SphereCollider>();
                sphere->isTrigger = true;
                sphere->radius = radius;
                reach->AddComponent<EnvTriggerPlayer>()->interact = interact;
                if (stage.is_object()) {
                    // Made inactive so that the handler goes idle with its clips in place.
                    engine::GameObject* prop = Child(root, "Prop", false);
                    auto* mixer = prop->AddComponent<engine::AnimationPlayer>();
                    auto* handler = prop->AddComponent<EnvInteractGenericAnimHandler>();
                    handler->mixer = mixer;
                    handler->play = stage.value("play", std::string());
                    handler->idle = stage.value("idle", std::string());
                    prop->SetActive(true);
                }
                if (stageClip.is_string()) {
                    auto* lights = root.AddComponent<EnvTriggerDanceStage>();
                    lights->animation = root.GetComponent<engine::AnimationPlayer>();
                    if (!lights->animation) lights->animation = root.AddComponent<engine::AnimationPlayer>();
                    lights->animClip = {stageClip.get<std::string>(), 1.0f, {}};
                    area->AddListener(lights);
                }
            };
            // One model per skin, its parts under "Mesh" and a seat anchor per point; a skin
            // already registered elsewhere keeps its model.
            const Json points = e.value("points", Json::array());
            for (const auto& skin : e.value("skins", Json::array())) {
                const std::string path = ModelAssets::TemplatePath(skin.get<int32_t>());
                if (engine::Template::IsRegistered(path)) continue;
                keep(path, [points](engine::GameObject& root) {
                    auto* base = root.AddComponent<DecorationBase>();
                    base->meshRoot = Child(root, "Mesh");
                    int n = 0;
                    for (const auto& at : points) {
                        engine::GameObject* point = Child(root, ("Point_" + std::to_string(n++)).c_str());
                        point->GetTransform()->SetLocalPosition(Vec(at));
                        base->playablePoint.push_back(point->GetTransform());
                        base->interactPoint.push_back(point->GetTransform());
                    }
                });
            }
        } else {
            engine::Log::Warning(std::string(kSceneName) + ": element " + model + " of unknown kind " + kind + " skipped");
            continue;
        }
        keep(model, std::move(recipe));
        assets.eleEntityPres.push_back(engine::Template::Get(model));
    }
    for (const auto& g : part("groups", kNoArray)) {
        const int type = g.value("groupType", 0);
        const std::string name = g.value("name", std::string());
        const std::string kind = g.value("kind", std::string());
        if (kind == "CropBirdPointGroupEntity") {
            keep(name, [type](engine::GameObject& root) { root.AddComponent<CropBirdPointGroupEntity>()->templateGroupType = type; });
        } else if (kind == "CropStageGroupEntity") {
            const float iconHeight = g.value("iconHeight", 2.0f);
            keep(name, [type, iconHeight](engine::GameObject& root) {
                CropViews::AddField(root, iconHeight)->templateGroupType = type;
            });
        } else {
            keep(name, [type](engine::GameObject& root) { root.AddComponent<ElementGroupEntity>()->templateGroupType = type; });
        }
        assets.eleGroupEntityPres.push_back({type, engine::Template::Get(name)});
    }
    for (const auto& b : part("birds", kNoArray))
        keep(b.get<std::string>(), [](engine::GameObject& root) {
            auto* v = root.AddComponent<BirdView>();
            engine::GameObject* c = Child(root, "MeshCenter");
            c->GetTransform()->SetLocalPosition({0, 0.3f, 0});
            v->center = c->GetTransform();
            v->meshCenter = c->AddComponent<engine::SphereCollider>();
            v->meshCenter->isTrigger = true;
            v->meshCenter->radius = 0.3f;
            engine::GameObject* mesh = Child(*c, "Mesh");
            auto* box = mesh->AddComponent<engine::BoxCollider>();
            box->isTrigger = true;
            box->size = {0.6f, 0.6f, 0.6f};
            v->meshCollider = box;
            mesh->AddComponent<engine::SkinnedMeshRenderer>()->localBounds = {{0, 0, 0}, {0.6f, 0.6f, 0.6f}};
        });
    for (const auto& f : part("fish", kNoArray))
        keep(f.get<std::string>(), [](engine::GameObject& root) {
            auto* v = root.AddComponent<FishView>();
            v->mouth = Child(root, "Mouth")->GetTransform();
        });
    // The characters of the animals slotted in buildings, by their model's asset name + "_npc".
    for (const auto& r : part("roles", kNoArray))
        if (r.is_string()) keep(r.get<std::string>(), [](engine::GameObject& root) { root.AddComponent<CharacterNPC>(); });
    perches_ = doc.value("perches", Json::array());
    reactions_ = doc.value("reactions", Json::array());
    environment_ = doc.value("environment", Json::object());
    if (const Json player = doc.value("player", Json()); player.is_object()) {
        const std::string name = player.value("template", std::string(kPlayerSkin));
        playerSkin_ = name;
        keep(name, [player](engine::GameObject& root) { CharacterSkinBuilder::Build(root, player, kSceneName); });
    } else {
        playerSkin_.clear();
    }
    for (const auto& c : part("cameras", kNoArray)) {
        const float size = c.value("orthographicSize", 10.0f);
        keep(c.value("path", std::string()), [size](engine::GameObject& root) {
            auto* cam = root.AddComponent<engine::VirtualCamera>();
            cam->orthographicSize = size;
            root.AddComponent<CameraSample>()->virtualCamera = cam;
        });
    }
    return true;
}

// The description last registered, what it gave and the templates it registered.
struct Registered {
    std::string text;
    MapAssetData assets;
    std::vector<engine::Template> made;
};
Registered& Last() {
    static Registered last;
    return last;
}

// Whether every template of `made` is still the one registered under its name.
bool StillRegistered(const std::vector<engine::Template>& made) {
    for (const engine::Template& t : made)
        if (!engine::Template::IsRegistered(t.Name()) || engine::Template::Get(t.Name()).GetEntry() != t.GetEntry()) return false;
    return !made.empty();
}
}  // namespace

bool HomelandScene::RegisterTemplates(const std::string& text, MapAssetData& assets) {
    // The same description with its templates all still in place registers nothing again.
    Registered& last = Last();
    if (text == last.text && StillRegistered(last.made)) {
        InteractLimitBubble::RegisterTemplate();
        assets = last.assets;
        return true;
    }
    last = {};
    std::vector<engine::Template> made;
    if (!RegisterFrom(text, assets, made)) return false;
    last = {text, assets, std::move(made)};
    return true;
}

bool HomelandScene::RegisterPackagedTemplates(MapAssetData& assets) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), std::string(kSceneName) + ".json");
    std::string text;
    try {
        text = engine::File::ReadAllText(path);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kSceneName) + ": " + e.what());
        return false;
    }
    return RegisterTemplates(text, assets);
}

namespace {
// The scene's camera rig: the world camera (tagged as the game camera) and the interface camera,
// the phone camera that renders the world for the mini-map (off), and the player, mini-map and
// photo virtual cameras (the player's on); the photo camera turns the player's character.
SceneCameraManager* CreateCameras(engine::GameObject& root, CharacterPlayer* player) {
    engine::GameObject* rig = Child(root, "SceneCameras");
    auto* cameras = rig->AddComponent<SceneCameraManager>();
    cameras->worldCamera = engine::Ref<engine::Camera>(Child(*rig, "WorldCamera")->AddComponent<engine::Camera>());
    // The world camera is the game camera the facing views turn to and full-screen views switch off.
    auto* tagged = cameras->worldCamera->GetGameObject()->AddComponent<CameraEntity>();
    tagged->cameraTag = CameraTag::Game;
    if (auto* registry = ViewCameraManager::Instance()) registry->Register(tagged);
    cameras->uiCamera = engine::Ref<engine::Camera>(Child(*rig, "UICamera")->AddComponent<engine::Camera>());
    cameras->phoneCamera = engine::Ref<engine::Camera>(Child(*rig, "PhoneCamera", false)->AddComponent<engine::Camera>());
    // The player's camera is the main one: its adapter fits it to the screen when it wakes.
    engine::GameObject* main = Child(*rig, "PlayerCamera", false);
    cameras->playerCamera = engine::Ref<engine::VirtualCamera>(main->AddComponent<engine::VirtualCamera>());
    main->AddComponent<CameraAdapter>()->mainCamera = cameras->playerCamera.Get();
    main->SetActive(true);
    cameras->miniMapCamera =
        engine::Ref<engine::VirtualCamera>(Child(*rig, "MiniMapCamera", false)->AddComponent<engine::VirtualCamera>());
    engine::GameObject* photo = Child(*rig, "PhotoCamera", false);
    cameras->photoCamera = engine::Ref<engine::VirtualCamera>(photo->AddComponent<engine::VirtualCamera>());
    auto* control = photo->AddComponent<PhotoCameraControl>();
    if (player) {
        control->player = engine::Ref<engine::GameObject>(player->GetGameObject());
        cameras->player = engine::Ref<engine::Transform>(player->GetTransform());
    }
    return cameras;
}
}  // namespace

CharacterPlayer* HomelandScene::CreatePlayer(int32_t id) {
    auto* go = engine::GameObject::Create("Player");
    go->SetActive(false);
    auto* hand = engine::GameObject::Create("HandLeft", go->GetTransform());
    go->AddComponent<CharacterToolHolder>()->handLeft = hand->GetTransform();
    auto* player = go->AddComponent<CharacterPlayer>();
    player->id = id;
    go->SetActive(true);
    return player;
}

HomelandGame* HomelandScene::Create(CharacterPlayer* player) {
    auto create = Build(player, false);
    return create.GetResult();  // runs through: nothing in it waits
}

engine::Task<HomelandGame*> HomelandScene::Build(CharacterPlayer* player, bool spread) {
    MapAssetData assets;
    if (!RegisterPackagedTemplates(assets)) co_return nullptr;
    co_await StagePause{spread};
    engine::GameObject* root = engine::GameObject::Create(kSceneName);
    root->SetTag("SceneLifecycle");
    auto* map = engine::GameObject::Create("Map")->AddComponent<MapEntity>();
    auto* game = root->AddComponent<HomelandGame>();
    game->mapEntity = map;
    game->mapCreator = map->GetGameObject()->AddComponent<MapCreator>();
    game->mapCreator->map = map;
    game->mapCreator->assetData = std::move(assets);
    game->mapManager = root->AddComponent<MapManager>();
    game->envManager = root->AddComponent<EnvironmentManager>();
    if (const std::string sun = environment_.value("sun", std::string()); !sun.empty()) {
        auto* light = Child(*root, sun.c_str())->AddComponent<engine::Light>();
        light->type = engine::Light::Type::Directional;
        game->envManager->sunlight = light;
    }
    if (const std::string water = environment_.value("water", std::string()); !water.empty())
        game->envManager->waterRenderer = Child(*root, water.c_str())->AddComponent<engine::Renderer>();
    game->eleManager = root->AddComponent<ElementManager>();
    game->roleManager = root->AddComponent<RoleManager>();
    game->roleManager->player = player;
    // The player wears the description's skin unless it came with one.
    if (player && !playerSkin_.empty() && !player->GetComponentInChildren<CharacterPlayerSkin>(true))
        engine::Instantiate(engine::Template::Get(playerSkin_), player->GetTransform());
    game->summonedManager = root->AddComponent<SummonedManager>();
    ExposureTemplates::Register();
    game->exposureManager = root->AddComponent<ExposureManager>();
    game->interactBubbleManager = root->AddComponent<InteractBubbleManager>();
    game->targetIndicatorController = root->AddComponent<TargetIndicatorController>();
    co_await StagePause{spread};
    // The packaged home screen (its template read first, once); without it a bare canvas on the
    // scene's root.
    HomeCanvasTemplates::Load();
    co_await StagePause{spread};
    game->gameCanvas = HomeCanvasTemplates::Create(root->GetTransform());
    if (!game->gameCanvas) game->gameCanvas = root->AddComponent<CoreGameCanvas>();
    if (auto* tip = game->gameCanvas->GetComponentInChildren<ResGetTip>(true); tip && player)
        tip->head = engine::Ref<engine::Transform>(player->HeadPoint());  // the gain tip follows the player's head
    co_await StagePause{spread};
    // The scene's reward flights, drawn with the camera rig's cameras when there is one.
    CreateCameras(*root, player);
    CollectItemTemplates::Register();  // the icons it flies
    auto* animator = Child(*root, "RewardAnimator")->AddComponent<RewardAnimator>();
    if (ISceneCameras* cameras = SceneCameras::Current()) {
        animator->uiCamera = engine::Ref<engine::Camera>(cameras->UiCamera());
        animator->worldCamera = engine::Ref<engine::Camera>(cameras->WorldCamera());
    }
    for (const auto& p : perches_) {
        engine::GameObject* go = Child(*root, p.value("name", std::string("Perches")).c_str());
        go->GetTransform()->SetPosition(Vec(In(p, "position", kNone)));
        auto* cluster = go->AddComponent<DropPointRoot>();
        cluster->radius = p.value("radius", 6.0f);
        int n = 0;
        const Json& points = In(p, "points", kNoPoints);
        cluster->entities.reserve(points.size());
        for (const auto& at : points) {
            engine::GameObject* point = Child(*go, ("Point_" + std::to_string(n++)).c_str());
            point->GetTransform()->SetLocalPosition(Vec(at));
            cluster->entities.push_back(point->AddComponent<DropPoint>());
        }
        cluster->Reset();
    }
    for (const auto& r : reactions_) BuildReaction(*root, r);
    co_return game;
}
