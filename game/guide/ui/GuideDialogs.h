#pragma once
// How guide steps open the common guide dialog: on a click target (its sorting and hand offset),
// on the registered target of a guide's step, or a text alone. A step whose target does not
// exist never waits: its completion runs at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vector2.h"
#include "engine/tasks/Task.h"

class CommonGuideContext;
class CommonGuideDialog;
class GuideClickTarget;
enum class GuideType : int32_t;

struct GuideHighlightOptions {
    bool CloseOnAnyTap = false;  // a release anywhere ends the step
    bool ShowMask = false;       // the dim background shows
    std::string Text;
};

class GuideDialogs {
public:
    static CommonGuideDialog* Show(GuideClickTarget* target, std::shared_ptr<CommonGuideContext> context,
                                   std::function<void()> onFinished);
    static CommonGuideDialog* Show(GuideClickTarget* target, const GuideHighlightOptions& options,
                                   std::function<void()> onFinished = nullptr);
    static CommonGuideDialog* ShowForTarget(GuideClickTarget* target, const std::string& text, std::function<void()> onFinished);
    static CommonGuideDialog* ShowForTargetWith(GuideClickTarget* target, const std::string& text, bool hideMask,
                                                std::function<void()> onFinished, engine::Vector2 textOffset,
                                                bool useTapCatcher);
    static CommonGuideDialog* ShowForRegisteredTarget(GuideType guide, int32_t step);
    static CommonGuideDialog* ShowText(const std::string& text, engine::Vector2 textOffset, std::function<void()> onFinished);
    // A text that shows after `delayTime` seconds of real time and closes itself `continueTime`
    // seconds later (when still there).
    static engine::Task<void> ShowGuideDialogDelayCancel(std::string guideText, engine::Vector2 textPosOffset, float delayTime,
                                                         float continueTime);
    static engine::Task<void> DelayCloseDialog(std::shared_ptr<CommonGuideContext> context, float delayTime, float continueTime);
};

// The home screen's name for the same entry point.
using GuideHighlight = GuideDialogs;
