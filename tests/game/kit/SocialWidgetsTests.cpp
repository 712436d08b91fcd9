// The player and clan labels: display and fallback names, the online marker following the user
// state service while shown, the clan avatar's default picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/contexts/Context.h"
#include "foundation/webimage/WebImage.h"
#include "game/kit/ui/SocialWidgets.h"
#include "social/user/LocalUser.h"
#include "social/user/UserState.h"

namespace {

namespace sdk = Com::Vantor::SocialSdk;
using Com::Vantor::Contexts::Context;

// Builds a record with only the id and nickname set, leaving the other fields at their defaults.
// An empty nickname is the way a test asks for the fallback name.
sdk::LocalUser User(std::string id, std::string nickname) {
    sdk::LocalUser user;
    user.UserID = std::move(id);
    user.Nickname = std::move(nickname);
    return user;
}

TEST(UserNameTextTest, DisplayFallbackAndPlainNames) {
    auto* go = engine::GameObject::Create("Name");
    auto* label = go->AddComponent<UserNameText>();
    label->nameText = engine::Ref<engine::ui::Text>(go->AddComponent<engine::ui::Text>());
    auto shown = [&] { return label->nameText->text; };

    label->nameText->text = "stale";
    // With no user set, Refresh must clear the text, not leave it: "stale" is put there first so
    // that an untouched label would fail.
    label->Refresh();  // no record, no id
    EXPECT_EQ(shown(), "");
    // An empty nickname falls back to "Player_" plus the id, so id "123" gives "Player_123".
    label->SetUser(User("123", ""));
    EXPECT_EQ(shown(), "Player_123");
    label->SetUser(User("7", "Ann"));
    EXPECT_EQ(shown(), "Ann");
    // SetName changes the shown text but not the stored record: the id stays "7" and the nickname
    // "Ann", and the later Refresh brings "Ann" back over "Opponent".
    label->SetName("Opponent");
    EXPECT_EQ(shown(), "Opponent");
    EXPECT_EQ(label->UserId(), "7");
    // Asserted, because the next line dereferences the record.
    ASSERT_TRUE(label->User());
    EXPECT_EQ(label->User()->Nickname, "Ann");
    label->Refresh();
    EXPECT_EQ(shown(), "Ann");
    // The fallback name is shown on request even though this user has a nickname.
    label->ShowFallbackName();
    EXPECT_EQ(shown(), "Player_7");
    engine::DestroyImmediate(go);
}

// Gives each test its own state service inside a fresh player context, and a marker with a canvas
// group and two marks. Tests change the service through Store or Notify and check the outcome
// through ExpectShown.
class UserOnlineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The player context is shared by the whole process, so the one in place is kept here and
        // put back in TearDown.
        saved = Context::GetPlayerCtx();
        auto context = std::make_shared<Com::Vantor::Contexts::PlayerContext>();
        state = std::make_shared<sdk::UserState>();
        context->GetContainer().Register<sdk::UserState>(state);
        // The context goes in before the marker is made, so a lookup by the marker finds this
        // test's service.
        Context::SetPlayerContext(context);
        go = engine::GameObject::Create("Online");
        marker = go->AddComponent<UserOnlineState>();
        group = go->AddComponent<engine::ui::CanvasGroup>();
        marker->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(group);
        // Both marks hang under go, the only object that TearDown destroys.
        onMark = engine::GameObject::Create("On", go->GetTransform());
        offMark = engine::GameObject::Create("Off", go->GetTransform());
        marker->online = engine::Ref<engine::GameObject>(onMark);
        marker->offline = engine::Ref<engine::GameObject>(offMark);
    }
    void TearDown() override {
        // The marker goes first, while the context whose service it listens to is still the
        // current one.
        engine::DestroyImmediate(go);
        Context::SetPlayerContext(saved);
    }
    // Changes the record without raising the event, so a marker learns of it only when it next
    // reads the service.
    void Store(const std::string& id, sdk::UserStateType type) {
        state->userStates.Set(id, std::make_shared<sdk::UserStateData>(type, 0));
    }
    // Stores before invoking, because a marker that answers the event by reading the service must
    // find the new type there.
    void Notify(const std::string& id, sdk::UserStateType type) {
        Store(id, type);
        state->listener->OnUserStateChanged.Invoke(id, std::make_shared<sdk::UserStateData>(type, 0));
    }
    // An unknown state is hidden through the group's alpha and takes no raycasts, and neither mark
    // is active. A known state has alpha 1, blocks raycasts and shows the mark that matches it.
    void ExpectShown(sdk::UserStateType type) {
        const bool known = type != sdk::UserStateType::Unknown;
        EXPECT_EQ(marker->StateType(), type);
        EXPECT_EQ(group->alpha, known ? 1.f : 0.f);
        EXPECT_EQ(group->blocksRaycasts, known);
        EXPECT_EQ(onMark->ActiveSelf(), type == sdk::UserStateType::OnLine);
        EXPECT_EQ(offMark->ActiveSelf(), type == sdk::UserStateType::OffLine);
    }
    std::shared_ptr<Context> saved;
    std::shared_ptr<sdk::UserState> state;
    engine::GameObject* go = nullptr;
    UserOnlineState* marker = nullptr;
    engine::ui::CanvasGroup* group = nullptr;
    engine::GameObject* onMark = nullptr;
    engine::GameObject* offMark = nullptr;
};

TEST_F(UserOnlineStateTest, ShowsTheStoredStateAndHidesUnknownUsers) {
    Store("a", sdk::UserStateType::OnLine);
    Store("b", sdk::UserStateType::OffLine);
    // One marker runs through the cases in order. The two unknown ones, an id with no record and
    // an empty id, come after the known ones, so the marker has to take down what it showed
    // before.
    struct Case {
        const char* id;
        sdk::UserStateType shown;
    } cases[] = {{"a", sdk::UserStateType::OnLine},
                 {"b", sdk::UserStateType::OffLine},
                 {"nobody", sdk::UserStateType::Unknown},
                 {"", sdk::UserStateType::Unknown}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        marker->SetUserId(c.id);
        ExpectShown(c.shown);
    }
}

TEST_F(UserOnlineStateTest, FollowsChangesOfItsUserOnlyWhileShown) {
    Store("a", sdk::UserStateType::OffLine);
    marker->SetUserId("a");
    Notify("b", sdk::UserStateType::OnLine);  // another user
    ExpectShown(sdk::UserStateType::OffLine);

    // The same state type again does not refresh, even when the stored record says otherwise.
    Store("a", sdk::UserStateType::OnLine);
    // The event carries OffLine, which is already shown, so the marker ignores it. A refresh would
    // have read OnLine from the service and failed the next check.
    state->listener->OnUserStateChanged.Invoke("a", std::make_shared<sdk::UserStateData>(sdk::UserStateType::OffLine, 0));
    ExpectShown(sdk::UserStateType::OffLine);

    // This type differs from the shown one, so the event does lead to a refresh.
    Notify("a", sdk::UserStateType::OnLine);
    ExpectShown(sdk::UserStateType::OnLine);

    go->SetActive(false);
    Notify("a", sdk::UserStateType::OffLine);  // missed while hidden
    // While inactive the marker keeps its last state, OnLine, although the service already holds
    // OffLine.
    EXPECT_EQ(marker->StateType(), sdk::UserStateType::OnLine);
    go->SetActive(true);  // showing again refreshes
    ExpectShown(sdk::UserStateType::OffLine);
}

TEST_F(UserOnlineStateTest, DestroyedMarkerStopsListening) {
    marker->SetUserId("a");
    // Only the component is destroyed. Its object, the canvas group and the marks live on, so they
    // can still be checked afterwards.
    engine::DestroyImmediate(marker);
    Notify("a", sdk::UserStateType::OnLine);  // no call into the destroyed component
    EXPECT_FALSE(onMark->ActiveSelf());
    // An empty listener list shows that the marker removed its own handler. One left behind would
    // be invoked on a destroyed component.
    EXPECT_TRUE(state->listener->OnUserStateChanged.Empty());
}

// An empty address puts the default sprite on the image at once, with no frames run. The
// comparison is of pointers, so it must be the very same sprite object, and Face still reports the
// empty address.
TEST(ClanAvatarFrameTest, EmptyAddressShowsTheDefaultPicture) {
    auto* go = engine::GameObject::Create("Avatar");
    auto* frame = go->AddComponent<ClanAvatarFrame>();
    auto* image = go->AddComponent<Com::Vantor::EngineBase::WebImage>();
    frame->headImg = engine::Ref<Com::Vantor::EngineBase::WebImage>(image);
    frame->defaultSprite = std::make_shared<engine::ui::Sprite>();
    frame->defaultSprite->name = "clan_default";
    frame->SetAvatar("");
    EXPECT_EQ(image->sprite, frame->defaultSprite);
    EXPECT_EQ(frame->Face(), "");
    engine::DestroyImmediate(go);
}

}  // namespace
