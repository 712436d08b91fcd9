// A character's sound pools: clips cached by name, five general and two tick sources (a busy pool
// drops the sound), the tick's pitch each frame, and the sound-effects switch.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/kit/CharacterAudioManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/app/GameOptions.h"
#include "game/app/SoundEffectsToggledEvent.h"

namespace {

using engine::audio::AudioSource;

// Builds a bus, two registered clips and one initialised manager for each test. The options and
// the clip register are process-wide, so the destructor puts both back for the tests that follow.
class CharacterAudioTest : public ::testing::Test {
protected:
    CharacterAudioTest() {
        engine::Log::SetConsole(false);
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* busObject = engine::GameObject::Create("Bus");
        bus = busObject->AddComponent<EngineEventBus>();
        // The bus is published through EventBusObj before the manager exists, so the manager has a
        // bus to subscribe to when it is set up.
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        // The switch is saved, then forced on, because with it off Play starts nothing and every
        // count of playing sources would be 0.
        savedSfx_ = GameOptions::Instance().sfxOn;
        GameOptions::Instance().sfxOn = true;
        // The second argument is the clip length in seconds, which decides when a sound that
        // doesn't loop ends. The name picks the pool: "Tick" goes to the tick sources, "step" to
        // the general ones.
        engine::audio::AudioClips::Register("step", 0.5f);
        engine::audio::AudioClips::Register("Tick", 1.0f);
        audio = engine::GameObject::Create("Hero")->AddComponent<CharacterAudioManager>();
        audio->Init();
    }
    ~CharacterAudioTest() override {
        player_.reset();
        engine::audio::AudioClips::Clear();
        GameOptions::Instance().sfxOn = savedSfx_;
        engine::Log::SetConsole(true);
    }
    // Counts the busy sources of one pool; isPlaying() adds 0 or 1.
    static int Playing(const std::vector<AudioSource*>& pool) {
        int n = 0;
        for (const auto* s : pool) n += s->isPlaying();
        return n;
    }

    std::unique_ptr<engine::Player> player_;
    EngineEventBus* bus = nullptr;
    CharacterAudioManager* audio = nullptr;
    bool savedSfx_ = false;
};

TEST_F(CharacterAudioTest, PoolsAre3DAndABusyPoolDropsTheSound) {
    ASSERT_EQ(audio->GeneralSources().size(), 5u);
    ASSERT_EQ(audio->TickSources().size(), 2u);
    for (const auto* pool : {&audio->GeneralSources(), &audio->TickSources()})
        for (const auto* s : *pool) {
            EXPECT_EQ(s->spatialBlend, 1.0f);
            EXPECT_EQ(s->maxDistance, 15.0f);
            EXPECT_EQ(s->rolloffMode, engine::audio::AudioRolloffMode::Custom);
        }
    // One request more than each pool holds: six for five general sources, three for two tick
    // sources. They loop, so no source frees itself in between.
    for (int i = 0; i < 6; ++i) audio->Play("step", true, 0.8f);
    for (int i = 0; i < 3; ++i) audio->Play("Tick", true, 1.0f);
    EXPECT_EQ(Playing(audio->GeneralSources()), 5);
    EXPECT_EQ(Playing(audio->TickSources()), 2);
    for (const auto* s : audio->GeneralSources()) {
        // The length of the played list tells a dropped sound from a stolen source: had the sixth
        // request restarted a busy source, that source would list two clips.
        ASSERT_EQ(s->played.size(), 1u) << "a playing sound was cut";
        EXPECT_TRUE(s->loop);
        EXPECT_FLOAT_EQ(s->volume, 0.8f);
    }
    audio->StopAll();
    EXPECT_EQ(Playing(audio->GeneralSources()), 0);
    // StopAll ends the general sounds and leaves the ticks running.
    EXPECT_EQ(Playing(audio->TickSources()), 2);
}

TEST_F(CharacterAudioTest, ClipsAreCachedAndNothingPlaysWithoutOne) {
    audio->Play("step", false, 1.0f);
    // With the register emptied, the next "step" can come from nowhere but the manager's own
    // cache.
    engine::audio::AudioClips::Clear();  // the loaded clip stays cached
    audio->Play("step", false, 1.0f);
    audio->Play("unknown", false, 1.0f);
    audio->Play("", false, 1.0f);
    // The two "step" calls take a source each; a name without a clip takes none, so a failed
    // lookup doesn't use up the pool.
    EXPECT_EQ(Playing(audio->GeneralSources()), 2);
    EXPECT_EQ(audio->GeneralSources()[1]->clip->name, "step");
}

TEST_F(CharacterAudioTest, TheLastTickFollowsThePitchAndResetCoversBoth) {
    audio->Play("Tick", true, 1.0f);
    audio->Play("Tick", true, 1.0f);
    // Setting pitchValue does nothing by itself; the next frame copies it to the tick source
    // started last. The first source therefore stays at 1.0 while the second goes to 1.5.
    audio->pitchValue = 1.5f;
    player_->Tick(0.1f);
    EXPECT_FLOAT_EQ(audio->TickSources()[0]->pitch, 1.0f);
    EXPECT_FLOAT_EQ(audio->TickSources()[1]->pitch, 1.5f);
    // Puts the first source off its default by hand, so the check below proves that ResetPitch
    // covers the whole pool and not just the source that follows pitchValue.
    audio->TickSources()[0]->pitch = 0.7f;
    audio->ResetPitch();
    EXPECT_FLOAT_EQ(audio->PitchValue(), 1.0f);
    for (const auto* s : audio->TickSources()) EXPECT_FLOAT_EQ(s->pitch, 1.0f);
    for (const auto* s : audio->GeneralSources()) EXPECT_FLOAT_EQ(s->pitch, 1.0f);
}

// A sound that is not looping frees its source when its clip ends (sooner at a higher pitch), so
// a full pool takes new sounds again; a looping one keeps its source.
TEST_F(CharacterAudioTest, EndedSoundsFreeTheirSources) {
    for (int i = 0; i < 5; ++i) audio->Play("step", i == 0, 1.0f);  // 0.5 s; the first loops
    audio->Play("Tick", false, 1.0f);  // 1 s
    audio->pitchValue = 2.0f;          // the tick ends after 0.5 s
    // The sixth request meets five busy sources and is dropped, so source 1 still lists one clip.
    audio->Play("step", false, 1.0f);
    EXPECT_EQ(audio->GeneralSources()[1]->played.size(), 1u) << "a full pool drops the sound";
    // Six frames of 0.1 s make 0.6 s, past the 0.5 s "step" and past the 1 s tick, which at pitch
    // 2 lasts 1 / 2 = 0.5 s. Just the looping source 0 is left.
    for (int i = 0; i < 6; ++i) player_->Tick(0.1f);
    EXPECT_EQ(Playing(audio->GeneralSources()), 1);
    EXPECT_TRUE(audio->GeneralSources()[0]->isPlaying());
    EXPECT_EQ(Playing(audio->TickSources()), 0);
    audio->Play("step", false, 1.0f);
    EXPECT_EQ(Playing(audio->GeneralSources()), 2);
    // Source 1 is the first free one, so it takes the new sound and now lists two clips.
    EXPECT_EQ(audio->GeneralSources()[1]->played.size(), 2u);
}

TEST_F(CharacterAudioTest, TheSoundSwitchStopsNewSoundsAndItsEventMutesBothPools) {
    audio->Play("step", true, 1.0f);
    GameOptions::Instance().sfxOn = false;
    audio->Play("step", true, 1.0f);  // cached, still not played
    EXPECT_EQ(Playing(audio->GeneralSources()), 1);
    // The switch is read when a sound is requested. A sound already playing goes on unmuted until
    // the event arrives.
    EXPECT_FALSE(audio->GeneralSources()[0]->mute);

    // The checks follow Publish with no frame in between, so the handler has to act during the
    // call. It mutes idle sources too, not just the playing one.
    bus->Publish(SoundEffectsToggledEvent{false});
    for (const auto* pool : {&audio->GeneralSources(), &audio->TickSources()})
        for (const auto* s : *pool) EXPECT_TRUE(s->mute);
    bus->Publish(SoundEffectsToggledEvent{true});
    for (const auto* pool : {&audio->GeneralSources(), &audio->TickSources()})
        for (const auto* s : *pool) EXPECT_FALSE(s->mute);

    // Destroyed at once, so the unsubscribing has happened before the next Publish; a handler left
    // behind would be called on a dead manager.
    engine::DestroyImmediate(audio->GetGameObject());
    bus->Publish(SoundEffectsToggledEvent{false});  // no longer subscribed
}

// A survival character makes its own sound pools when it is made and plays its sounds on them.
TEST_F(CharacterAudioTest, ACharacterPlaysItsSoundsOnItsOwnPools) {
    auto* hero = engine::GameObject::Create("Walker")->AddComponent<CharacterPlayer>();
    // Init has not been called on the hero, so the pools must come from making the component.
    CharacterAudioManager* own = hero->Audio();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own, hero->GetGameObject()->GetComponent<CharacterAudioManager>());
    ASSERT_EQ(own->GeneralSources().size(), 5u);
    hero->PlaySound("step", true, 0.8f);
    EXPECT_EQ(Playing(own->GeneralSources()), 1);
    EXPECT_EQ(own->GeneralSources()[0]->volume, 0.8f);
    EXPECT_TRUE(own->GeneralSources()[0]->loop);
    // Called with the name alone, relying on the default loop and volume; the name still routes it
    // to the tick pool.
    hero->PlaySound("Tick");
    EXPECT_EQ(Playing(own->TickSources()), 1);
    engine::DestroyImmediate(hero->GetGameObject());
}

}  // namespace
