/*
 * Keeps the game's payment executor in a function-local static that the class's methods share,
 * while the payment kit holds the same object. RegisterShopViews adds the push routes and a login
 * hook; the hook installs the executor a frame later. From then on requests leave through the game
 * channel, and OnPush passes the answers in.
 */
#include "game/shop/ui/ShopPayments.h"

#include "game/shop/ShopRegistration.h"
#include "engine/l10n/Localization.h"
#include "engine/tasks/Waits.h"
#include "game/app/GameChannel.h"
#include "game/app/LoginHooks.h"
#include "game/app/PaymentExecutor.h"
#include "game/app/PushRouter.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/kit/ui/LoadingDialog.h"
#include "game/shop/ui/ShopHelper.h"
#include "platform/pay/PaymentHandler.h"
#include "proto/general_proto_msg.pb.h"

using Game::Classes3::PaymentExecutor;

namespace {

std::shared_ptr<PaymentExecutor>& Current() {
    static std::shared_ptr<PaymentExecutor> executor;
    return executor;
}

Game::Classes3::PaymentDialogs Dialogs() {
    Game::Classes3::PaymentDialogs dialogs;
    dialogs.showLoading = &LoadingDialog::ShowLoading;
    dialogs.hideLoading = &LoadingDialog::HideLoading;
    // The four texts arrive as localisation keys and are looked up when the message is shown, not
    // when the dialogs are built.
    dialogs.showMessage = [](const std::string& title, const std::string& message, const std::string& confirm,
                             const std::string& cancel, std::function<void()> onConfirm, std::function<void()> onCancel) {
        CommonMsgContext context;
        context.Title = engine::Localization::Get(title);
        context.Message = engine::Localization::Get(message);
        context.ConfirmText = engine::Localization::Get(confirm);
        context.CancelText = engine::Localization::Get(cancel);
        context.OnConfirm = std::move(onConfirm);
        context.OnCancel = std::move(onCancel);
        CommonMsgDialog::ShowMessage(std::move(context));
    };
    return dialogs;
}

// Set up after the connection of this login exists, so that the receipts the kit verifies again
// at once wait for it to open instead of being dropped.
engine::Task<void> InstallOverGameChannel() {
    // The hook tests Installed before this wait, so two logins close together can both get here;
    // Install tests again for that reason.
    co_await engine::DelayFrame(1);
    ShopPayments::Install([](const std::string& bytes) { GameChannel::Instance().Send(bytes).Forget(); });
}

}  // namespace

void ShopPayments::Install(Send send) {
    if (Installed()) return;
    auto executor = std::make_shared<PaymentExecutor>(std::move(send), Dialogs(), kTimeoutSeconds);
    executor->onPurchaseDone = [](int32_t goodsId) { ShopHelper::OnPurchaseVerified(goodsId); };
    // Stored before Setup, because the kit verifies old receipts at once and OnPush finds the
    // executor only through Current().
    Current() = executor;
    Vantor::Pay::PaymentHandler::Setup(executor);
}

bool ShopPayments::Installed() {
    // Without the first test, an empty slot and an empty kit would compare equal and count as
    // installed.
    return Current() && Vantor::Pay::PaymentHandler::executor == Current();
}

PaymentExecutor* ShopPayments::Executor() { return Current().get(); }

void ShopPayments::OnPush(const ws_proto::GeneralMsgData& message) {
    // The local copy keeps the executor alive through the call, even if handling the answer leads
    // to Reset. With no executor the message is dropped.
    if (auto executor = Current()) executor->OnPush(message.event(), message.errcode(), message.data());
}

// Drops only this side's share and leaves the kit's alone; Installed then turns false, so the next
// Install makes a new executor.
void ShopPayments::Reset() { Current().reset(); }

void RegisterShopViews() {
    PushRouter::Add(PaymentExecutor::kCreate, &ShopPayments::OnPush);
    PushRouter::Add(PaymentExecutor::kVerify, &ShopPayments::OnPush);
    LoginHooks::Instance().requestSenders.push_back([](const LoginHooks::Enqueue&) {
        if (!ShopPayments::Installed()) InstallOverGameChannel().Forget();
    });
}
