/*
 * Keeps a process-wide table of named clip lengths and simulates playback as state, with no sound
 * output here. The first lookup fills the table from the packaged JSON, and sources then hold
 * shared clips from it. Starting a source logs an entry, and per-frame updates advance its clock
 * until the clip's length is reached.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace engine::audio {

namespace {
struct ClipTable {
    Dictionary<std::string, AudioClipPtr> clips;
    bool loaded = false;
};
ClipTable& Table() {
    static ClipTable table;
    return table;
}
bool allMuted = false;
}  // namespace

bool AudioClips::LoadJson(std::string_view text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) return false;
    for (const auto& [key, value] : json.items())
        if (!value.is_number()) return false;
    // Registers only after every value has passed, so a bad entry leaves the table untouched.
    for (const auto& [key, value] : json.items()) Register(key, value.get<float>());
    return true;
}

AudioClipPtr AudioClips::Load(std::string_view key) {
    auto& table = Table();
    if (!table.loaded) {
        // Set before reading, so a missing or malformed file is not tried again until Clear.
        table.loaded = true;
        if (auto path = Paths::TryResolveUnder(Paths::ResourcesPath(), "Audio/clips.json")) {
            try {
                if (!LoadJson(File::ReadAllText(*path))) Log::Warning("audio clips: Audio/clips.json is not a table of lengths");
            } catch (const std::exception&) {
                // no clip table in these resources
            }
        }
    }
    const auto* found = table.clips.Find(std::string(key));
    return found ? *found : nullptr;
}

void AudioClips::Register(std::string key, float length) {
    // Copies the key into the clip first, because the next line moves it away.
    auto clip = std::make_shared<AudioClip>(AudioClip{key, length});
    Table().clips.Set(std::move(key), std::move(clip));
}

void AudioClips::Clear() {
    Table().clips.Clear();
    Table().loaded = false;
}

namespace {
// A source plays without end in a long session: its record keeps the latest starts only.
constexpr size_t kPlayedKept = 1024;
void Record(std::vector<AudioSource::Played>& played, AudioSource::Played entry) {
    // At 1024 entries the oldest 512 go, leaving 513 after the push.
    if (played.size() >= kPlayedKept) played.erase(played.begin(), played.begin() + kPlayedKept / 2);
    played.push_back(std::move(entry));
}
}  // namespace

void AudioSource::Play() {
    playing_ = clip != nullptr;
    elapsed_ = 0.0f;
    if (clip) Record(played, {clip->name, 1.0f, false});
}

void AudioSource::Update() {
    if (!playing_ || loop || !clip) return;
    // A 2 second clip at pitch 0.5 ends after 4 real seconds; a zero or negative pitch never
    // advances.
    elapsed_ += Time::UnscaledDeltaTime() * std::max(pitch, 0.0f);
    if (elapsed_ >= clip->length) playing_ = false;
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    // Leaves playing_ and elapsed_ alone, so a one-shot never interrupts the main clip.
    if (oneShot) Record(played, {oneShot->name, volumeScale, true});
}

void AudioPackage::MuteAllSounds(bool mute) { allMuted = mute; }
bool AudioPackage::AllMuted() { return allMuted; }

}  // namespace engine::audio
