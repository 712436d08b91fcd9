// The camera button follows the photo spots while the camera module is open.
#include <gtest/gtest.h>

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/homeland/ui/CameraEntry.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Component.h"

namespace homeland_test {
namespace {

// Checks that visibility events on the bus switch the camera button's own object on and off, and
// that a locked module makes the entry ignore them. The fixture builds its own bus object before
// the entry, since Publish() and the entry meet through EventBusObj's instance. Init() starts the
// listening and Release() ends it.
class CameraEntryTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        button = engine::GameObject::Create("Camera");
        entry = button->AddComponent<CameraEntry>();
    }
    void TearDown() override {
        engine::DestroyImmediate(button);
        engine::DestroyImmediate(busObject);
        // The config is static and would otherwise carry the lock into later tests.
        ModuleUnlock::ModuleGuideConfig.reset();
        HomelandFixture::TearDown();
    }
    void Publish(bool visible) { EventBusObj::Instance()->MyEventBus.Get()->Bus()->Publish(CameraEntryVisibilityEvent{visible}); }
    void Lock() {
        ModuleUnlock::ModuleGuideConfig = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        auto cfg = std::make_shared<::Core::Model::ModuleGuide::ModuleConfig>();
        cfg->moduleId = static_cast<int32_t>(ModuleType::Camera);
        auto c = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
        c->Key = "itemExist";
        // The module stays locked until the player owns item 201, which Give() supplies later.
        c->CheckId = 201;
        cfg->unlockCondition = ConditionService::ConditionList{c};
        ModuleUnlock::ModuleGuideConfig->moduleUnlockCfg.Set(cfg->moduleId, cfg);
    }
    engine::GameObject* busObject = nullptr;
    engine::GameObject* button = nullptr;
    CameraEntry* entry = nullptr;
};

TEST_F(CameraEntryTest, FollowsPhotoSpotsWhileTheModuleIsOpen) {
    entry->Init();
    // Hidden from Init on, before any event has come.
    EXPECT_FALSE(button->ActiveSelf());
    Publish(true);
    EXPECT_TRUE(button->ActiveSelf());
    Publish(false);
    EXPECT_FALSE(button->ActiveSelf());

    Lock();
    Publish(true);
    EXPECT_FALSE(button->ActiveSelf());  // left as it was
    Give(201, 1);
    // The condition is checked anew for each event, so the same message that was ignored before
    // now shows the button.
    Publish(true);
    EXPECT_TRUE(button->ActiveSelf());

    entry->Release();
    Publish(false);
    EXPECT_TRUE(button->ActiveSelf());  // no longer listening
}

}  // namespace
}  // namespace homeland_test
