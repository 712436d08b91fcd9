#pragma once
// The homeland unlock guide driven from code, for script steps and tests: the home screen's land
// entry (module HomeLand, locked until "player_lv" 2) is opened on the scene's home canvas; once
// the server's experience push unlocks it, Step() plays the player frame by frame: it confirms
// the unlock dialog, taps through the conversation and taps the highlighted entry, which enters
// the homeland under the loading dialog. Every "guide.save" the client sends is kept.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class CoreGameCanvas;
class LandEntry;

class HomeGuideRoad {
public:
    // The animal that speaks in the unlock conversation (its asset record's name and icon).
    static constexpr int32_t kGuideAnimal = 80202;
    enum class Stage { Locked, Unlock, Flight, Conversation, Highlight, Entering, Done };

    // Registers the templates of the unlock, conversation, guide and loading dialogs (once).
    static void Register();
    // Installs the guide configuration and opens the land entry of `canvas` (none: the current
    // home canvas, else the packaged home screen made in the active scene); a canvas without an
    // entry gets one. Null when it cannot.
    LandEntry* Open(CoreGameCanvas* canvas = nullptr);
    // One frame of the player; gives the stage reached.
    Stage Step();
    Stage CurrentStage() const { return stage_; }
    static const char* Name(Stage stage);

    // What happened, one line per fact, in order (for the step's output).
    const std::vector<std::string>& Lines() const { return lines_; }
    // The guide types of each "guide.save" sent, in order.
    const std::vector<std::vector<int32_t>>& Saves() const { return saves_; }
    LandEntry* Entry() const;
    // The entry was shown at once when opened (the module was unlocked before): no unlock plays.
    bool OpenedUnlocked() const { return openedUnlocked_; }

private:
    void WatchSaves();
    void Note(std::string line);
    Stage stage_ = Stage::Locked;
    std::vector<std::string> lines_;
    std::vector<std::vector<int32_t>> saves_;
    std::vector<std::string> seenOperations_;
    std::string targetScene_;
    engine::Ref<LandEntry> entry_;
    bool openedUnlocked_ = false;
};
