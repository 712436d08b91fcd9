#pragma once
// A floating guide marker in the world for one guide kind: shown (spinning and bobbing, with its
// model and bottom effect) while enabled when its guide is ready and not yet started; the player
// walking up gets its bubble, whose tap starts the guide's first step; the guide's end hides it.
// `GuideCameraEntity`: the photo guide's marker, which ends its guide by spawning a guide bird at
// each of its points and opening photo mode guided at them; the guided photo switches it off.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/survival/TriggerRelay.h"
#include "game/guide/GuideEntityBase.h"
#include "game/items/MotionKit.h"

class Bird;
class GuideBird;
class PointBubbleBase;
enum class GuideType : int32_t;

class GuideEntity : public GuideEntityBase, public ITriggerListener {
public:
    static constexpr const char* kBottomEffect = "prop_effect_bottom";
    static constexpr float kBobHeight = 0.5f, kBobTime = 1.5f;

    PointBubbleBase* bubble = nullptr;
    engine::GameObject* root = nullptr;        // the visible marker
    engine::GameObject* showCamera = nullptr;  // only switched off here
    GuideType guideType{};
    std::string meshPath;
    engine::Transform* meshRoot = nullptr;
    engine::Ref<engine::GameObject> mesh;
    engine::Ref<engine::GameObject> bottomEffect;

    void OnEnable() override;
    void OnDisable() override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void OnActorStay(Character*) override {}
    // The guide ran: the marker hidden, its camera off, the world camera's field of view 90.
    virtual void OnGuideDone();
    virtual void OnBubbleClicked() { StartGuide(); }
    virtual void StartGuide();
    // Ready (its start condition holds) and neither running nor done.
    bool ShouldShow() const;
    void ClearModel();

private:
    MotionKit::SpinBob motion_;
};

// The party game guide's marker.
class GuidePartyGameEntity : public GuideEntity {};

class GuideCameraEntity : public GuideEntity {
public:
    engine::GameObject* birdRoot = nullptr;
    std::vector<engine::Transform*> birdPoints;
    std::string birdAssetPath;  // the bird view's template

    void OnGuideDone() override;
    void OpenPhoto();
    // One guide bird per point, in order, its view made from `birdAssetPath` under the point; none
    // without the template (warned).
    std::vector<Bird*> SpawnBirds();
    const std::vector<std::unique_ptr<GuideBird>>& Birds() const { return birds_; }
    ~GuideCameraEntity() override;

private:
    std::vector<std::unique_ptr<GuideBird>> birds_;
};
