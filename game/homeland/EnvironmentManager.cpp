/*
 * Pushes one land's environment record into the sun, the global ambient settings, the water
 * material and the sound groups. Init takes the record from HomelandContext and hands it to Apply,
 * which can also be called directly with another one. Awake has to run before Apply, because the
 * water colours are written through the property ids it looks up.
 */
#include "game/homeland/EnvironmentManager.h"

#include <cmath>

#include "engine/audio/SoundGroups.h"
#include "engine/core/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "model/LandConfig.h"

using Core::Model::WorldV2::LandEnvironment::ColorInfo;
using Core::Model::WorldV2::LandEnvironment::LandEnvironmentInfo;

namespace {
const engine::Color kWhite{1, 1, 1, 1};

// Returns false for a missing record as well as for bad text; the callers then return white and
// ignore the record's alpha and intensity.
bool Parse(const ColorInfo* info, engine::Color& color) {
    if (!info || !engine::ColorUtility::TryParseHtmlString(info->hexValue, color)) {
        engine::Log::Warning("environment: colour " + (info ? info->hexValue : std::string("(none)")) +
                             " does not parse, white");
        return false;
    }
    return true;
}
}  // namespace

void EnvironmentManager::Awake() {
    baseColorId = engine::Shader::PropertyToID("_BaseColor");
    shallowColorId = engine::Shader::PropertyToID("_ShallowColor");
    horizonColorId = engine::Shader::PropertyToID("_HorizonColor");
    foamColorId = engine::Shader::PropertyToID("_FoamColor");
}

engine::Color EnvironmentManager::PlainColor(const ColorInfo* info) {
    engine::Color c;
    if (!Parse(info, c)) return kWhite;
    return {c.r, c.g, c.b, info->alpha};
}

engine::Color EnvironmentManager::BrightColor(const ColorInfo* info) {
    engine::Color c;
    if (!Parse(info, c)) return kWhite;
    // Each step of intensity doubles the channels: 0.5 stays 0.5 at intensity 0, becomes 1.0 at 1
    // and 0.25 at -1. Results may exceed 1, and alpha is left unscaled.
    const float f = std::pow(2.0f, info->intensity);
    return {c.r * f, c.g * f, c.b * f, info->alpha};
}

void EnvironmentManager::Init() {
    // Without a land or its environment the scene keeps its present look and sounds.
    const auto& land = HomelandContext::LandDetail;
    if (land && land->Environment) Apply(*land->Environment);
}

void EnvironmentManager::Apply(const LandEnvironmentInfo& env) {
    if (sunlight) {
        sunlight->color = PlainColor(env.lightColor.get());
        sunlight->intensity = env.lightIntensity;
        sunlight->bounceIntensity = env.lightIndirectMultiplier;
    }
    // The sky, equator and ground colours set below are the three inputs of the trilight mode.
    engine::RenderSettings::ambientMode = engine::RenderSettings::AmbientMode::Trilight;
    engine::RenderSettings::ambientSkyColor = BrightColor(env.envSkyColor.get());
    engine::RenderSettings::ambientEquatorColor = BrightColor(env.envEquatorColor.get());
    engine::RenderSettings::ambientGroundColor = BrightColor(env.envGroundColor.get());
    if (waterRenderer) {
        engine::Material& water = waterRenderer->OwnMaterial();
        water.SetColor(baseColorId, BrightColor(env.waterDeepColor.get()));
        water.SetColor(shallowColorId, BrightColor(env.waterShallowColor.get()));
        water.SetColor(horizonColorId, BrightColor(env.waterHorizonColor.get()));
        water.SetColor(foamColorId, BrightColor(env.waterSurfaceFoam.get()));
    }
    // Stopped first so that applying a second environment does not layer its sounds over the
    // former ones.
    engine::audio::SoundGroups::StopAll();
    for (const auto& sound : env.audioList)
        if (sound && sound->soundGroup && !sound->soundGroup->empty())
            engine::audio::SoundGroups::Play(*sound->soundGroup, sound->volumePercentage);
}
