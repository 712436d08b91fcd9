/*
 * Places the guide hand and its optional tip over a target. Init moves the parts but does not
 * activate the guide's own object; PhoneMainDialog::Show does that.
 */
#include "game/phone/ui/PhoneGuide.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/HandClickAnim.h"

void PhoneGuide::Init(const engine::Vector3& position, const std::string& tipsText) {
    if (raycastObj) raycastObj->SetActive(false);
    if (maskObj) maskObj->SetActive(true);
    if (rect) rect->GetGameObject()->GetTransform()->SetPosition(position);
    if (handler) {
        // From rest: a press still running would otherwise become the new rest pose.
        handler->Stop();
        handler->GetGameObject()->GetTransform()->SetPosition(position);
        // The rest pose is taken after the move and before Play, so the press starts from the new
        // position.
        handler->TakeRestPose();
        handler->Play();
    }
    const bool hasTip = !tipsText.empty();
    if (tipsPanel) tipsPanel->SetActive(hasTip);
    if (hasTip && tips) tips->text = tipsText;
}

void PhoneGuide::Close() { GetGameObject()->SetActive(false); }
