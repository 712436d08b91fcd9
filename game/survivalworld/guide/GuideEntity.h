#pragma once
// A floating guide marker in the world (least form: the end of its guide). `GuideCameraEntity`:
// the photo guide's marker, which ends its guide by spawning a guide bird at each of its points
// and opening photo mode guided at them; the guided photo switches the marker off.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

class Bird;
class GuideBird;

class GuideEntity : public engine::Behaviour {
public:
    engine::GameObject* root = nullptr;        // the visible marker
    engine::GameObject* showCamera = nullptr;  // only switched off here

    // The guide ran: the marker hidden, its camera off, the world camera's field of view 90.
    virtual void OnGuideDone();
};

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
