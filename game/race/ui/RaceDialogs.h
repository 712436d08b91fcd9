#pragma once
// The race's screen: the main dialog (time left and its draining fill, exit), the ranked
// progress bar, the countdown dialog (start and end counts), the exit confirmation and the two
// result panels (failure; victory with the rank, the race time and the server's score).
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/kit/Singleton.h"
#include "game/race/ui/TurboGameResult.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace ws_proto {
class GeneralMsgData;
}
struct RaceTimeEvent;
struct StartCountdownEvent;
struct EndCountdownEvent;
struct RacerCreatedEvent;
struct RacerProgressEvent;
struct CharacterFightData;
class EventBus;

class TurboMianDialog : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> exitBtn;
    engine::Ref<engine::ui::Text> gameCountDown;
    float gameTimeSlider = 1;  // the time image's fill
    static TurboMianDialog* Instance();

    void Awake() override;
    void OnDestroy() override;
    void OnTime(const RaceTimeEvent& e);
    void OnExit();
    void Show() { GetGameObject()->SetActive(true); }
    void Hide() { GetGameObject()->SetActive(false); }

private:
    EventBus* bus_ = nullptr;
};

// The progress bar: one marker per racer showing its rank; the player's drawn on top and the
// fill following it.
class RankProcess : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rankItemPrefab;  // a hidden marker: its width and height
    engine::Ref<engine::ui::RectTransform> bar;             // the fill
    float trackWidth = 0, itemWidth = 0, itemHeight = 0;
    struct Marker {
        engine::Ref<engine::ui::RectTransform> rect;
        engine::Ref<engine::ui::Text> label;
        bool isPlayer = false;
    };
    std::map<int32_t, Marker> markers;

    void Awake() override;
    void OnDestroy() override;
    void OnCreated(const RacerCreatedEvent& e);
    void OnProgress(const RacerProgressEvent& e);

private:
    EventBus* bus_ = nullptr;
};

class TurboCountDownDialog : public EngineSingleton<TurboCountDownDialog> {
public:
    engine::Ref<engine::ui::Text> startCountDown, endCountDown;
    engine::Ref<engine::GameObject> mask;
    engine::Ref<engine::ui::Button> exitButton;

    void Awake() override;
    void OnDestroy() override;
    void Show() { GetGameObject()->SetActive(true); }
    void Hide() { GetGameObject()->SetActive(false); }
    void SetMask(bool shown);
    void OnStart(const StartCountdownEvent& e);
    void OnEnd(const EndCountdownEvent& e);

private:
    void Count(engine::ui::Text* text, int32_t count);
    EventBus* bus_ = nullptr;
};

class TurboExitConfirmDialog : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> confitmBtn, cancleBtn;
    static TurboExitConfirmDialog* Instance();
    void Awake() override;
    void Show() { GetGameObject()->SetActive(true); }
    void Hide() { GetGameObject()->SetActive(false); }
    void OnConfirm();
    void OnCancel();
};

class TurboGameFailureDialog : public TurboGameResult {
public:
    void Show() override;
};

class TurboGameVictoryDialog : public TurboGameResult {
public:
    static constexpr const char* kRankNames[] = {"1st", "2nd", "3rd", "4th"};
    engine::Ref<engine::ui::Text> playerRank, gameTime, playerScore;
    float bgAlpha = 0;
    int32_t scoresShown = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void ShowResult(const CharacterFightData& data);
    // A pushed settle answer (bytes from the server): shown once, only for this race's send.
    void OnSettleMessage(const ws_proto::GeneralMsgData& message);
    static std::string RankName(int32_t rank);
    // "{used}.{two digits}S".
    static std::string FormatTime(int32_t used, int32_t digits);

private:
    void OnAnswer(int32_t gameType, int64_t number, int64_t score, bool ok);
    uint64_t listener_ = 0;
};
