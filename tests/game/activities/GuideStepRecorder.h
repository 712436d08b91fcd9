/*
 * Swaps the global guide config and the manager's definitions for a single entry of the given
 * type, whose runner notes each step and reports it done at once, so a guide moves on without a
 * player. Both globals are cleared on destruction, so only one recorder should live at a time.
 */
#pragma once
// A module guide that is due, with a runner recording the steps asked of it; restores the
// built-in guides when it goes.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/ConditionService.h"
#include "game/guide/GuideManager.h"
#include "model/Component.h"

class GuideStepRecorder {
public:
    explicit GuideStepRecorder(GuideType type) {
        struct Runner : IGuideRunner {
            std::vector<int32_t>* steps;
            explicit Runner(std::vector<int32_t>* s) : steps(s) {}
            void RunStep(int32_t step, const GuideAction& done, const GuideAction&) override {
                steps->push_back(step);
                if (done) done();
            }
        };
        auto config = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        auto row = std::make_shared<::Core::Model::ModuleGuide::GuideConfig>();
        row->guideId = int32_t(type);
        config->guideCfg.Set(row->guideId, row);
        ModuleUnlock::ModuleGuideConfig = config;
        std::vector<std::unique_ptr<GuideDefinition>> rows;
        // The runner keeps a bare pointer to this object's steps, so the definitions must go
        // before the vector does; the destructor sees to that.
        rows.push_back(std::make_unique<FixedGuideDefinition>(type, GuideLayer::UI, std::make_unique<Runner>(&steps)));
        GuideManager::SetDefinitions(std::move(rows));
    }
    ~GuideStepRecorder() {
        GuideManager::SetDefinitions({});
        ModuleUnlock::ModuleGuideConfig.reset();
    }
    // The runner would go on writing to the first object's steps after a copy, and the copy's
    // destructor would clear the guide state as well.
    GuideStepRecorder(const GuideStepRecorder&) = delete;
    GuideStepRecorder& operator=(const GuideStepRecorder&) = delete;

    std::vector<int32_t> steps;
};
