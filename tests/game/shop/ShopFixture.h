/*
 * Gives shop tests a world of their own: SetUp saves the running clock, installs a player on a
 * manual one, clears the global tables, stores and queues and registers bare dialogs, and TearDown
 * undoes this. Time moves when a test calls Tick. What the code under test does is read back
 * through the fixture: sounds from the audio source, requests from the sender's queue, rewards
 * from the presenter and dialogs through Top. Much of this state is global, so a derived SetUp
 * must call the base one before adding its own.
 */
#pragma once
// A frame loop on a manual clock, the shop's dialogs as templates, the player's item store, a
// sound source, an event bus, and builders of the server's shop messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "foundation/eventbus/EventBus.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "game/activities/ActivityEvents.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/Resource.h"
#include "model/UserData.h"
#include "platform/pay/PaymentHandler.h"
#include "platform/pay/QuilletPay.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace shop_test {

constexpr int32_t kCoin = 101;
constexpr int32_t kGem = 3601;

inline public_::Item Item(int32_t key, int64_t count) { return ItemKeys::MakeProtoItem(key, count); }

// Uses buyLeft for both the purchases left and the maximum, so the goods start as never bought.
// With the defaults that is one purchase and no rewards.
inline response::Goods Goods(int32_t id, int32_t priceKey, int64_t price, std::vector<public_::Item> rewards = {},
                             int32_t buyLeft = 1, const std::string& sku = {}) {
    response::Goods g;
    g.set_id(id);
    g.set_sku(sku);
    *g.mutable_price() = Item(priceKey, price);
    for (auto& r : rewards) *g.add_rewards() = r;
    g.set_buyleft(buyLeft);
    g.set_maxcnt(buyLeft);
    g.set_styleid("normal");
    return g;
}

class ShopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the player is made with its own clock, or the one to restore in TearDown
        // would be lost.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        ConfigTables::Reset();
        // Made after the Reset, and needed because helpers and tests write straight into its
        // tables.
        ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
        ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
        ItemStorageSet::Player().Lands.Clear();
        // The global keeps a plain pointer to a member of this fixture, so TearDown has to clear
        // it before the fixture goes.
        ActivityEvents::SetBus(&bus);
        // Requests wait in the sender's queue: no connection sends them (another suite may have
        // left its options behind).
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions(MessageSendOptions{});
        TipManager::Reset();
        engine::Localization::Clear();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // These carry the dialog component alone. A suite that checks what a dialog draws
        // registers the name again with the fields wired.
        engine::Template::Register("Dialog/ShopConfirmDialog", [](engine::GameObject& r) { r.AddComponent<ShopConfirmDialog>(); });
        engine::Template::Register("Dialog/QuickPurCollectionDialog",
                                   [](engine::GameObject& r) { r.AddComponent<QuickPurCollectionDialog>(); });
        engine::Template::Register("Dialog/QuickPurSingleDialog", [](engine::GameObject& r) { r.AddComponent<QuickPurSingleDialog>(); });
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
        engine::audio::AudioClips::Clear();
        // Registered after the Clear, which would drop them.
        for (const char* clip : {"SFX_UI_Button_Fail", "SFX_Pop_Bubble_Single_1"}) engine::audio::AudioClips::Register(clip, 0.3f);
        GameOptions::Instance().sfxOn = true;
        auto* go = engine::GameObject::Create("Sfx");
        // Added before the entity, whose Source is what Sounds reads.
        go->AddComponent<engine::audio::AudioSource>();
        sfx_ = go->AddComponent<AudioSourceEntity>();
        sfx_->sourceType = AudioChannel::Sfx;
        AudioController::Instance().soundEffect = engine::Ref<AudioSourceEntity>(sfx_);
        // The callback captures this, so it must not outlive the fixture; TearDown removes it
        // first. The string argument is ignored.
        RewardPresenter::SetPresenter([this](const std::vector<public_::Item>& items, const std::vector<response::AnimalInfo>& animals,
                                             const std::string&) {
            presented.push_back({items, animals});
        });
        // Runs one frame so that the test body starts after the new objects' first update.
        player_->Tick(0.01f);
    }
    void TearDown() override {
        RewardPresenter::SetPresenter(nullptr);
        AudioController::Instance().soundEffect = {};
        GameOptions::Instance().sfxOn = false;
        Vantor::Pay::PaymentHandler::Reset();
        // A goods item's price query made the store's carrier object: the next suite makes its own.
        Vantor::Pay::QuilletPay::Destroy();
        DialogUtil::Destroy();
        RequestSender::Instance().Reset();
        ActivityEvents::SetBus(nullptr);
        ItemStorageSet::Player().Base.reset();
        ConfigTables::Reset();
        GameData::Reset();
        // Reset by hand so the player is gone before the saved clock returns. Left to the member's
        // destructor, it would go after SetClock.
        player_.reset();
        engine::Time::SetClock(saved_);
    }

    void Hold(int32_t key, int64_t count) { ItemStorageAccess::SetCount(key, count); }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : sfx_->Source->played) out.push_back(p.clip);
        return out;
    }
    // The requests waiting in the sender: event names.
    static std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (const auto& req : RequestSender::Instance().queue()) out.push_back(req.sendmsgreq().event());
        return out;
    }
    // The queue must not be empty, as back() on an empty one is undefined. The reference points
    // into the queue, so use it before the queue changes.
    static const ws_proto::Req& LastRequest() { return RequestSender::Instance().queue().back(); }
    template <class T>
    static T* Top() {
        // Null both when no dialog is open and when the top one is of another type, so a test can
        // use it to check for either.
        return dynamic_cast<T*>(DialogUtil::GetTopMostDialog());
    }
    // Lists the goods offered when key runs short. It stores ids only, so the goods have to be
    // supplied separately.
    void SetQuickPurchase(int32_t key, std::vector<int32_t> goodsIds) {
        auto info = std::make_shared<::Core::Model::WorldV2::Resource::PurchaseInfo>();
        info->itemId = key;
        info->goodsId = std::move(goodsIds);
        ConfigTables::Res->quickPurCfg.Set(key, info);
    }

    // One entry for each call of the presenter, holding copies that stay valid after the call.
    struct Presented {
        std::vector<public_::Item> items;
        std::vector<response::AnimalInfo> animals;
    };
    std::vector<Presented> presented;
    EventBus bus;
    // Not owned: it belongs to the "Sfx" object made in SetUp.
    AudioSourceEntity* sfx_ = nullptr;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

}  // namespace shop_test
