// Options stored per player, the audio switches' sources, music, loop fades and listeners.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/app/UserStorage.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"

namespace {

using engine::GameObject;
using engine::audio::AudioClips;
using engine::audio::AudioSource;

// Drives the shared audio controllers through a player with a manual clock, so fades and clip
// lengths pass by explicit ticks instead of real time. The fixture makes a fresh preference
// folder, a small clip table and two sources, and hands the sources to the controller; its tests
// then flip options or start sounds and read the outcome from the sources' mute, volume and played
// fields. Order matters in the set-up: the storage comes before the options load, and a tick has
// to pass before an entity's Source is used. The tests outside the fixture work directly on a
// dictionary, the clip table and the play records.
class AudioOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is process-wide, so the one in use is kept for TearDown to put back once the
        // player with its manual clock is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The process id keeps test processes that run at the same time out of each other's
        // folders. Tests within one process reuse the path, which is why TearDown removes it.
        dir = std::filesystem::temp_directory_path() / ("audio-options-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::Paths::SetPersistentDataPath(dir.string());
        // Dropped after the path has changed and before the storage and options read anything, so
        // the test starts from the empty folder and not from values of the test before.
        engine::Prefs::ResetShared();
        UserStorage::SetUp(1);
        options().Load();
        AudioClips::Clear();
        // The second argument is the clip's length in seconds, and later tests time themselves by
        // it: 0.5 s for the positional sound, 90 s for the looping music.
        AudioClips::Register("SFX_Pop", 0.5f);
        AudioClips::Register("bgm_harvest", 60.0f);
        AudioClips::Register("theme_bgm_1", 90.0f);
        AudioListenerController::Instance().Reset();
        sfx = MakeSource("Sfx", AudioChannel::Sfx);
        music = MakeSource("Music", AudioChannel::Music);
        AudioController::Instance().soundEffect = engine::Ref<AudioSourceEntity>(sfx);
        AudioController::Instance().musicEffect = engine::Ref<AudioSourceEntity>(music);
        // The entities take their sources as they start, so this tick must come before a test
        // touches sfx->Source or music->Source, which they do without a null check.
        player_->Tick(0.01f);
    }
    // The player goes before the old clock comes back, and the folder is removed last, after the
    // shared preferences have let go of it.
    void TearDown() override {
        AudioListenerController::Instance().Reset();
        player_.reset();
        engine::Time::SetClock(saved_);
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
    }
    static GameOptions& options() { return GameOptions::Instance(); }
    // The AudioSource is added first, so that it is already on the object when the entity starts
    // and looks for it. The channel is set before the first tick for the same reason. The returned
    // pointer is a plain reference, the caller does not delete it.
    AudioSourceEntity* MakeSource(const char* name, AudioChannel channel) {
        auto* go = GameObject::Create(name);
        go->AddComponent<AudioSource>();
        auto* e = go->AddComponent<AudioSourceEntity>();
        e->sourceType = channel;
        return e;
    }
    // Advances in steps of 0.05 s, rounded to the nearest whole tick: 3.1 s gives 3.1 * 20 + 0.5 =
    // 62.5, cut to 62 ticks. Without the added half, a product just under a whole number would
    // lose a tick.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5f); ++i) player_->Tick(0.05f);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::filesystem::path dir;
    AudioSourceEntity* sfx = nullptr;
    AudioSourceEntity* music = nullptr;
};

TEST_F(AudioOptionsTest, StoredPerPlayerWithDefaults) {
    EXPECT_TRUE(options().bgmOn);
    EXPECT_TRUE(options().sfxOn);
    EXPECT_FALSE(options().notifyOn);
    EXPECT_EQ(options().battleSpeed, 1);
    EXPECT_EQ(options().qualityLevel, 0);

    // Written straight to the storage, past the setters, so the options learn of it only at the
    // Load below.
    UserStorage::SetInt("game_bgm_on", 2);
    std::vector<std::pair<AudioChannel, bool>> events;
    // Kept in a variable because the same delegate is needed for the unsubscription at the end.
    // Its lambda refers to the local list, while the options object outlives the test, so it must
    // not stay subscribed.
    engine::Delegate<void(AudioChannel, bool)> listen([&](AudioChannel c, bool on) { events.push_back({c, on}); });
    options().OnAudioSwitchChanged += listen;
    // Load announces both channels, music first, even when a value stays as it was: sfx was on and
    // is on, yet it gets its event. The setters differ, as the next step shows.
    options().Load();
    EXPECT_FALSE(options().bgmOn);  // only 1 reads as on
    EXPECT_EQ(events, (std::vector<std::pair<AudioChannel, bool>>{{AudioChannel::Music, false}, {AudioChannel::Sfx, true}}));

    events.clear();
    options().SetSfxOn(true);  // unchanged: no event, nothing written
    EXPECT_TRUE(events.empty());
    options().SetHighQuality(false);
    // The fallback of -7 tells a missing key from a stored one. Low quality is stored as 1,
    // although the level before any choice is 0; both read as low in the table that follows.
    EXPECT_EQ(UserStorage::GetInt("quality_switch", -7), 1);
    // Only 0 and 1 are low here. The -1 row reads as high, so the rule is not a plain comparison
    // with 1.
    for (const auto& [level, high] : std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}, {3, true}, {-1, true}})
        EXPECT_EQ(GameOptions::IsHighQualityLevel(level), high) << level;

    // Changing the player does not by itself change the loaded options, so a Load follows. Music
    // was off for player 1, hence the true below can only come from the second player's own
    // storage.
    UserStorage::SetUp(2);
    options().Load();
    EXPECT_TRUE(options().bgmOn);  // the other player's options are their own
    options().OnAudioSwitchChanged -= listen;
}

// A switched-off channel does two things: its source is muted, and new plays are dropped before
// they reach the source, so nothing is left in its record to be heard later.
TEST_F(AudioOptionsTest, SwitchesMuteSourcesAndGatePlays) {
    options().SetSfxOn(false);
    EXPECT_TRUE(sfx->Source->mute);
    EXPECT_FALSE(music->Source->mute);
    AudioController::Instance().PlaySound("SFX_Pop");
    EXPECT_TRUE(sfx->Source->played.empty());
    options().SetSfxOn(true);
    EXPECT_FALSE(sfx->Source->mute);

    // Of these three calls just the first leaves a record; an empty name and a name without a clip
    // are ignored without an error.
    AudioController::Instance().PlaySound("SFX_Pop", 0.5f);
    AudioController::Instance().PlaySound("");
    AudioController::Instance().PlaySound("no_such_clip");
    ASSERT_EQ(sfx->Source->played.size(), 1u);
    EXPECT_FLOAT_EQ(sfx->Source->played[0].volumeScale, 0.5f);
    EXPECT_FLOAT_EQ(sfx->Source->volume, 1.0f);  // PlaySound leaves the source's volume

    // PlaySoundClip writes its volume into the source itself, unlike PlaySound, which passes a
    // scale along with the single play. The 0.3 would therefore stay for later sounds;
    // PlayLoopSound, called without a volume, sets it to 1 again.
    AudioController::Instance().PlaySoundClip(AudioClips::Load("SFX_Pop"), 0.3f);
    EXPECT_FLOAT_EQ(sfx->Source->volume, 0.3f);
    AudioController::Instance().PlayLoopSound(AudioClips::Load("SFX_Pop"));
    EXPECT_FLOAT_EQ(sfx->Source->volume, 1.0f);
    AudioController::Instance().FadeOutLoopSound();
    // The fade is over within these 62 ticks. It brings the volume to 0 but does not stop the
    // source, and since the clip lasts 0.5 s, still playing after 3.1 s also shows that it loops.
    Run(3.1f);
    EXPECT_FLOAT_EQ(sfx->Source->volume, 0.0f);
    EXPECT_TRUE(sfx->Source->isPlaying());
}

// StartMusicByKey fades in from 0, while StartMusic with false as its last argument sets the
// volume at once. The steps build on each other, as each start depends on the clip the source
// already holds.
TEST_F(AudioOptionsTest, MusicFadesAndDoesNotRestart) {
    AudioController::Instance().StartMusicByKey("bgm_harvest");
    // Starting the music mutes the audio package even with the music switch on. ApplyBgmSwitch,
    // called further down, leaves it unmuted while the switch is on.
    EXPECT_TRUE(engine::audio::AudioPackage::AllMuted());
    EXPECT_FLOAT_EQ(music->Source->volume, 0.0f);
    Run(3.1f);
    EXPECT_FLOAT_EQ(music->Source->volume, 1.0f);
    AudioController::Instance().FadeOutMusic();
    Run(3.1f);
    EXPECT_FLOAT_EQ(music->Source->volume, 0.0f);
    // A fade-out leaves the clip on the source, so this call counts as a repeat and the 1.0 asked
    // for is not applied. A caller who wants faded music back cannot get it this way.
    AudioController::Instance().StartMusic(AudioClips::Load("bgm_harvest"), 1.0f, false);
    EXPECT_FLOAT_EQ(music->Source->volume, 0.0f);  // the same clip: nothing
    AudioController::Instance().StartMusic(AudioClips::Load("theme_bgm_1"), 0.8f, false);
    EXPECT_FLOAT_EQ(music->Source->volume, 0.8f);
    EXPECT_EQ(music->Source->clip->name, "theme_bgm_1");
    AudioController::Instance().ApplyBgmSwitch();
    EXPECT_FALSE(engine::audio::AudioPackage::AllMuted());

    options().SetBgmOn(false);
    // Counted after the switch is off, so that only the next call is measured: it still mutes the
    // package but starts nothing on the source.
    const size_t before = music->Source->played.size();
    AudioController::Instance().StartMusicByKey("bgm_harvest");
    EXPECT_TRUE(engine::audio::AudioPackage::AllMuted());
    EXPECT_EQ(music->Source->played.size(), before);
    // The options object is shared by the whole process, so the switch is turned on again before
    // the test ends.
    options().SetBgmOn(true);
}

// The target has no source of its own; PlaySoundAt gives it one, fully spatial. The callback
// counts its calls, so a second one would show as well as a missing one.
TEST_F(AudioOptionsTest, PositionalSoundCompletesAfterTheClip) {
    int done = 0;
    auto* target = GameObject::Create("Bell");
    AudioController::Instance().PlaySoundAt(target, AudioClips::Load("SFX_Pop"), 0.7f, 2, 20, [&] { ++done; });
    auto* source = target->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    // The clip lasts 0.5 s: 0.4 s stays short of its end, and 0.2 s more brings the total to 0.6
    // s, past it. Both times keep a distance from 0.5 so that rounding in the tick sum cannot
    // decide the result.
    Run(0.4f);
    EXPECT_EQ(done, 0);
    Run(0.2f);
    EXPECT_EQ(done, 1);
}

// Follows the enabled listener through its changes: the default one at first, then an activated
// one, back to the default when that is destroyed, and none once the default is gone too.
TEST_F(AudioOptionsTest, OneActiveListener) {
    auto make = [](const char* name, AudioListenerType type) {
        auto* go = GameObject::Create(name);
        go->AddComponent<engine::audio::AudioListener>();
        auto* e = go->AddComponent<AudioListenerEntity>();
        e->listenerType = type;
        return e;
    };
    auto* def = make("Default", AudioListenerType::Default);
    auto* athlete = make("Athlete", AudioListenerType::Athlete);
    // Both entities start in this tick. After it they hold their Listener and are known to the
    // controller, which makes the explicit Register below a second one.
    player_->Tick(0.01f);
    EXPECT_TRUE(def->Listener->Enabled());
    EXPECT_FALSE(athlete->Listener->Enabled());
    AudioListenerController::Instance().Register(def);  // again: one entry
    EXPECT_EQ(AudioListenerController::Instance().Listeners.Count(), 2);
    AudioListenerController::Instance().Activate(athlete);
    EXPECT_FALSE(def->Listener->Enabled());
    EXPECT_TRUE(athlete->Listener->Enabled());
    // Destroyed at once and with no tick after it, so the controller has to hear of it during the
    // destruction itself.
    engine::DestroyImmediate(athlete->GetGameObject());
    EXPECT_TRUE(def->Listener->Enabled());  // back to the default
    engine::DestroyImmediate(def->GetGameObject());
    EXPECT_FALSE(AudioListenerController::Instance().current);
}

// The dictionary is stored as two lists matched by position. With a repeated key the later value
// wins: keys 1, 2, 1 with a, b, c give two entries, and key 1 holds c.
TEST(SerializedDictionary, ParallelLists) {
    EngineSerializedDictionary<int, std::string> d;
    d.keyData = {1, 2, 1};
    d.valueData = {"a", "b", "c"};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_EQ(d.At(1), "c");
    // Lists of unequal length are paired up to the shorter one, so key 3 has no value and is left
    // out. The entries read before are replaced, not added to.
    d.keyData = {1, 2, 3};
    d.valueData = {"a", "b"};
    d.OnAfterDeserialize();
    EXPECT_EQ(d.Count(), 2);
    EXPECT_FALSE(d.ContainsKey(3));
    // Both lists are rewritten from the entries, which removes the key that had no partner: 1, 2,
    // 3 becomes 1, 2.
    d.OnBeforeSerialize();
    EXPECT_EQ(d.keyData, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.valueData, (std::vector<std::string>{"a", "b"}));
    EngineSerializedDictionary<int, std::string> empty;
    empty.OnBeforeSerialize();
    EXPECT_TRUE(empty.keyData.empty());
}

}  // namespace

namespace {
// Clear does not leave the table unable to find anything: CoinCollect is found with its length
// although the test registers no clip. An unknown name gives null, and a table whose length is not
// a number is refused.
TEST(AudioClipTable, LengthsFromTheResources) {
    engine::audio::AudioClips::Clear();
    auto clip = engine::audio::AudioClips::Load("CoinCollect");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    EXPECT_EQ(engine::audio::AudioClips::Load("missing"), nullptr);
    EXPECT_FALSE(engine::audio::AudioClips::LoadJson(R"({"a": "long"})"));
    engine::audio::AudioClips::Clear();
}
}  // namespace

// With three plays more than the record holds, numbers 0 to 2 are pushed out: the front is number
// 3 and the back is kept + 2.
TEST(AudioOneShots, RecordKeepsOnlyTheLatest) {
    auto& audio = AudioController::Instance();
    // The controller is shared by the process, so plays of earlier tests would otherwise take up
    // places and shift the expected names.
    audio.played.clear();
    const size_t kept = AudioController::kPlayedKept;
    for (size_t i = 0; i < kept + 3; ++i) audio.PlayOneShotSfx("Coin_Pickup_" + std::to_string(i));
    ASSERT_EQ(audio.played.size(), kept);
    EXPECT_EQ(audio.played.front().name, "Coin_Pickup_3");
    EXPECT_EQ(audio.played.back().name, "Coin_Pickup_" + std::to_string(kept + 2));
    audio.played.clear();
}

// A name passed in a text the caller changes or frees right after is recorded as it was, in
// every slot, also once the record has gone round.
TEST(AudioOneShots, EachSlotKeepsTheNameAsPlayed) {
    auto& audio = AudioController::Instance();
    audio.played.clear();
    const char* names[] = {"Pop1", "sfx_crush_наш трактор", "SFX_UI_Button_Fail_Long_Name"};
    const size_t kept = AudioController::kPlayedKept, plays = kept + 5;
    for (size_t i = 0; i < plays; ++i) {
        std::string name = names[i % 3];
        audio.PlayOneShotSfx(name, i % 2 ? 1.0f : 0.5f);
        // Overwrites the caller's text right after the call. A record that only pointed at it
        // would now read a row of x instead of the name.
        name.assign(40, 'x');
    }
    ASSERT_EQ(audio.played.size(), kept);
    for (size_t j = 0; j < kept; ++j) {
        // Maps a place in the record back to the play it came from. Five plays too many were made,
        // so place 0 holds play 5: name 5 % 3 = 2, the third, and volume 1.0 because 5 is odd.
        const size_t i = plays - kept + j;
        EXPECT_EQ(audio.played[j].name, names[i % 3]) << j;
        EXPECT_EQ(audio.played[j].volume, i % 2 ? 1.0f : 0.5f) << j;
    }
    audio.played.clear();
}

namespace {

// Setup may be called again: the second call returns the object made by the first, so there is one
// audio object with one listener.
TEST_F(AudioOptionsTest, TheRunsAudioObjectCarriesTheSourcesAndTheListener) {
    engine::GameObject* audio = AudioController::Setup();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(AudioController::Setup(), audio);
    player_->Tick(0.01f);  // the entities take their sources as they start
    auto& controller = AudioController::Instance();
    ASSERT_TRUE(controller.musicEffect && controller.soundEffect);
    EXPECT_EQ(controller.musicEffect->sourceType, AudioChannel::Music);
    EXPECT_EQ(controller.soundEffect->sourceType, AudioChannel::Sfx);
    auto* listener = audio->GetTransform()->Find("Listener")->GetGameObject()->GetComponent<engine::audio::AudioListener>();
    EXPECT_TRUE(listener->Enabled());

    controller.PlaySound("SFX_Pop");
    ASSERT_EQ(controller.soundEffect->Source->played.size(), 1u);
    EXPECT_EQ(controller.soundEffect->Source->played.back().clip, "SFX_Pop");
    // The music loops past its clip's length.
    controller.StartMusic(AudioClips::Load("theme_bgm_1"), 1.0f, false);
    // This makes 1820 ticks and ends one second after the 90 s registered for the clip, where a
    // source that does not loop would have stopped.
    Run(91.0f);
    EXPECT_TRUE(controller.musicEffect->Source->isPlaying());
}

// The source trims its own record: after 5000 starts between 512 and 1024 remain. Each start
// carries its number as the volume scale, which lets the last two places prove that the newest are
// kept, in order.
TEST(AudioSourceRecord, KeepsTheLatestStartsOfALongSession) {
    engine::Player player(std::make_shared<engine::ManualClock>());
    AudioClips::Register("SFX_Pop", 0.5f);
    auto* source = engine::GameObject::Create("Source")->AddComponent<AudioSource>();
    const auto clip = AudioClips::Load("SFX_Pop");
    for (int i = 0; i < 5000; ++i) source->PlayOneShot(clip, float(i));
    EXPECT_LE(source->played.size(), 1024u);
    EXPECT_GE(source->played.size(), 512u);
    EXPECT_FLOAT_EQ(source->played.back().volumeScale, 4999.0f);
    EXPECT_FLOAT_EQ(source->played[source->played.size() - 2].volumeScale, 4998.0f);
}

}  // namespace
