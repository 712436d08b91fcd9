#include "game/phone/ChatPhoneMsg.h"

#include "game/app/RedDotService.h"
#include "game/phone/PhoneService.h"

void ChatPhoneMsg::Awake() {
    // Held through a handle: a notice after this entry is gone does nothing.
    engine::Ref<ChatPhoneMsg> self(this);
    PhoneService::Instance().SetMessageNoticeAction([self] {
        if (self) self->ShowReadDot();
    });
    RedDotService::Instance().Bind(RedDotPaths::Phone, nullptr, redDot.Get());
}

void ChatPhoneMsg::ShowReadDot() {
    if (readDot) readDot->SetActive(true);
}

void ChatPhoneMsg::CloseAnimal() {
    if (readDot) readDot->SetActive(false);
}
