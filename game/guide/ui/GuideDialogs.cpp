#include "game/guide/ui/GuideDialogs.h"

#include "engine/core/Ref.h"
#include "engine/tasks/Waits.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/guide/ui/CommonGuideDialog.h"

CommonGuideDialog* GuideDialogs::Show(GuideClickTarget* target, std::shared_ptr<CommonGuideContext> context,
                                      std::function<void()> onFinished) {
    if (!target || !target->TargetTransform()) {
        if (onFinished) onFinished();
        return nullptr;
    }
    if (!context) context = std::make_shared<CommonGuideContext>();
    context->Target = target;
    context->HandOffset = target->Offset();
    context->OnComplete = std::move(onFinished);
    context->SortingOrder = target->SortingOrder();
    context->SortingLayer = target->SortingLayer();
    return CommonGuideDialog::ShowGuide(std::move(context));
}

CommonGuideDialog* GuideDialogs::Show(GuideClickTarget* target, const GuideHighlightOptions& options,
                                      std::function<void()> onFinished) {
    auto context = std::make_shared<CommonGuideContext>();
    context->ClickAnywhere = options.CloseOnAnyTap;
    context->ShowBackground = options.ShowMask;
    context->Text = options.Text;
    return Show(target, std::move(context), std::move(onFinished));
}

CommonGuideDialog* GuideDialogs::ShowForTarget(GuideClickTarget* target, const std::string& text, std::function<void()> onFinished) {
    return ShowForTargetWith(target, text, true, std::move(onFinished), {0, 300}, false);
}

CommonGuideDialog* GuideDialogs::ShowForTargetWith(GuideClickTarget* target, const std::string& text, bool hideMask,
                                                   std::function<void()> onFinished, engine::Vector2 textOffset,
                                                   bool useTapCatcher) {
    auto context = std::make_shared<CommonGuideContext>();
    context->Text = text;
    context->ShowBackground = !hideMask;
    context->UsePointerDown = useTapCatcher;
    context->TextOffset = textOffset;
    return Show(target, std::move(context), std::move(onFinished));
}

CommonGuideDialog* GuideDialogs::ShowForRegisteredTarget(GuideType guide, int32_t step) {
    auto context = std::make_shared<CommonGuideContext>();
    context->ClickAnywhere = true;
    context->ShowBackground = false;
    return Show(GuideClickRegistry::Find(guide, step), std::move(context), nullptr);
}

CommonGuideDialog* GuideDialogs::ShowText(const std::string& text, engine::Vector2 textOffset, std::function<void()> onFinished) {
    auto context = std::make_shared<CommonGuideContext>();
    context->Text = text;
    context->OnComplete = std::move(onFinished);
    context->ClickAnywhere = true;
    context->ShowBackground = false;
    context->TextOffset = textOffset;
    return CommonGuideDialog::ShowGuide(std::move(context));
}

engine::Task<void> GuideDialogs::ShowGuideDialogDelayCancel(std::string guideText, engine::Vector2 textPosOffset, float delayTime,
                                                            float continueTime) {
    auto context = std::make_shared<CommonGuideContext>();
    context->Text = std::move(guideText);
    context->ClickAnywhere = true;
    context->ShowBackground = false;
    context->TextOffset = textPosOffset;
    co_await DelayCloseDialog(std::move(context), delayTime, continueTime);
}

engine::Task<void> GuideDialogs::DelayCloseDialog(std::shared_ptr<CommonGuideContext> context, float delayTime, float continueTime) {
    co_await engine::Delay(delayTime, engine::DelayType::Realtime);
    engine::Ref<CommonGuideDialog> dialog(CommonGuideDialog::ShowGuide(std::move(context)));
    co_await engine::Delay(continueTime, engine::DelayType::Realtime);
    if (auto* d = dialog.Get(); d && d->isShowing) d->Close();
}
