// The personalisation app: the starting head, locked heads, the save button only for a change,
// heads unlocked while open, and what saving hands back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/app/GameData.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/PhoneTemplates.h"
#include "game/account/ui/GenderSelectItem.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "game/settings/ui/AvatarSelectDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "ui/UiFixture.h"
#include "tests/ui/TapButton.h"

namespace {

// Checks the personalisation dialog at two levels: first on a bare object whose item callbacks the
// tests call themselves, then opened from the phone's dialog stack, where drawn cells are tapped.
// Both fixtures fill the lists in GameData with two unlocked heads and a locked one, and the
// dialog lines them up in that order, so index 2 is the locked head. A pick changes the dialog's
// selection, the selection decides whether save or close is offered, and saving hands gender and
// head to the context's onSave, where the fixtures record the pair.
std::shared_ptr<Core::Model::Social::ProfileInfo> Head(std::string profile, std::string tip = "") {
    auto p = std::make_shared<Core::Model::Social::ProfileInfo>();
    p->profile = std::move(profile);
    p->tipKey = std::move(tip);
    return p;
}

// The dialog is built in SetUp but not shown, so a test can still change the head lists before
// ShowWithContext reads them.
class PersonalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        TipManager::Reset();
        engine::Localization::Clear();
        // With a text for the tip key, the test can tell that the hint was translated and is not
        // the bare key.
        engine::Localization::SetText("en", "tip_head_level", "Reach level 10");
        auto& lists = *GameData::User().social->userProfileDataList;
        lists.unlockList = {Head("head_1"), Head("head_2")};
        lists.lockList = {Head("head_9", "tip_head_level")};
        ctx = std::make_shared<PersonalizationContext>();
        ctx->gender = Gender::Male;
        ctx->onSave = [this](Gender g, const std::string& h) { saved.emplace_back(g, h); };
        dialog = PersonalizationDialog::Build(engine::GameObject::Create("PersonalizationDialog"));
    }
    void TearDown() override { GameData::Reset(); }
    // Looks at both buttons, since they stand in for each other. A false result covers the close
    // button being up, but also both being active at once.
    bool SaveShown() { return dialog->saveBtn->ActiveSelf() && !dialog->saveCloseBtn->ActiveSelf(); }

    PersonalizationDialog* dialog = nullptr;
    std::shared_ptr<PersonalizationContext> ctx;
    std::vector<std::pair<Gender, std::string>> saved;
};

TEST_F(PersonalizationTest, WithoutAStoredHeadTheFirstUnlockedIsSelected) {
    dialog->ShowWithContext(ctx);
    EXPECT_EQ(dialog->currentHead, "head_1");
    // One flag per head, unlocked ones first: head_1 is marked, head_2 and the locked head_9 are
    // not.
    EXPECT_EQ(dialog->SelectedHeads(), (std::vector<bool>{true, false, false}));
    // The head chosen by default counts as the starting point, not as a change, so there is
    // nothing to save yet.
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, WithNoUnlockedHeadNoneIsSelected) {
    GameData::User().social->userProfileDataList->unlockList.clear();
    dialog->ShowWithContext(ctx);
    EXPECT_EQ(dialog->currentHead, "");
    // The locked head_9 is still listed, hence one flag, and it is not taken as a fallback
    // selection.
    EXPECT_EQ(dialog->SelectedHeads(), (std::vector<bool>{false}));
}

TEST_F(PersonalizationTest, ALockedHeadHintsAndKeepsTheSelection) {
    dialog->ShowWithContext(ctx);
    dialog->avatarItems[2].onPick(dialog->avatarItems[2]);
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Reach level 10"});
    EXPECT_EQ(dialog->selectedHead, "head_1");
    // Save is offered by comparing with the starting head, not by remembering that something was
    // tapped: head_2 brings it up and going back to head_1 takes it away.
    dialog->avatarItems[1].onPick(dialog->avatarItems[1]);
    EXPECT_TRUE(SaveShown());
    dialog->avatarItems[0].onPick(dialog->avatarItems[0]);
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, AnotherGenderThenTheCurrentOneAgainShowsClose) {
    dialog->ShowWithContext(ctx);
    ASSERT_EQ(dialog->genderItems.size(), 2u);
    // The context starts with Male at index 0, so index 1 is a change and index 0 undoes it.
    dialog->genderItems[1].OnClick(dialog->genderItems[1]);  // female
    EXPECT_TRUE(SaveShown());
    dialog->genderItems[0].OnClick(dialog->genderItems[0]);
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, HeadsUnlockedWhileOpenJoinTheUnlockedPartAndSavingHandsBoth) {
    dialog->ShowWithContext(ctx);
    // The shared lists are edited in place and the handler is called by hand, because this fixture
    // sets up no event bus. head_9 moves from the locked to the unlocked list, so there are still
    // three items and index 2 is now open.
    GameData::User().social->userProfileDataList->unlockList.push_back(Head("head_9"));
    GameData::User().social->userProfileDataList->lockList.clear();
    dialog->OnHeadListChanged({});
    ASSERT_EQ(dialog->avatarItems.size(), 3u);
    EXPECT_FALSE(dialog->avatarItems[2].locked);
    dialog->avatarItems[2].onPick(dialog->avatarItems[2]);
    dialog->genderItems[1].OnClick(dialog->genderItems[1]);
    dialog->SaveBtnClick();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], std::make_pair(Gender::Female, std::string("head_9")));
}

}  // namespace

namespace {

// The dialog as the phone's head button opens it: both grids draw their cells once they start.
class PersonalizationGridTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameData::Reset();
        TipManager::Reset();
        auto& lists = *GameData::User().social->userProfileDataList;
        lists.unlockList = {Head("head_1"), Head("head_2")};
        lists.lockList = {Head("head_9", "tip_head_level")};
        // The bus has to exist before the dialog opens, so that the dialog can hear of the head
        // list change the test publishes later.
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        PhoneService::Instance().Reset();
        PhoneTemplates::RegisterTypes();
        auto ctx = std::make_shared<PersonalizationContext>();
        // Female here, so the second gender cell starts with the mark and a tap on the first is a
        // real change.
        ctx->gender = Gender::Female;
        ctx->onSave = [this](Gender g, const std::string& h) { saved.emplace_back(g, h); };
        // The cast gives null if the dialog did not open. The next line allows for that, so SetUp
        // gets through and the test's own assertion reports it.
        dialog = dynamic_cast<PersonalizationDialog*>(PhoneService::Instance().dialogStack.ShowWithContext(
            "PersonalizationDialog", ctx, static_cast<int32_t>(DialogShowOption::kToast)));
        if (dialog) dialog->GetTransform()->SetParent(canvas_->GetTransform(), false);
        // The cells appear once the grids have started, so frames must pass before Cells() has
        // something to find.
        Tick();
        Tick();
    }
    void TearDown() override {
        PhoneService::Instance().Reset();
        GameData::Reset();
        UiFixture::TearDown();
    }
    // Returns the drawn cells that stand for an entry of the grid's data. A holder whose ItemIndex
    // is negative or past the end is skipped, so three heads give at most indexes 0 to 2. A cell
    // of another type would come out as null.
    template <class Cell>
    std::vector<Cell*> Cells(const engine::Ref<EventsBasicGridAdapter>& grid) {
        std::vector<Cell*> out;
        for (auto* holder : grid->VisibleCells())
            if (holder->ItemIndex >= 0 && holder->ItemIndex < static_cast<int>(grid->Data->size()))
                out.push_back(static_cast<Cell*>(dynamic_cast<Cell*>(static_cast<GridItemViewsHolder*>(holder)->rankItem)));
        return out;
    }
    // Per head cell: "s" selected, "l" locked, "-" neither.
    std::string HeadMarks() {
        // Selected is tested before locked, so a cell showing both would read "s". With head_1
        // picked, head_2 open and head_9 locked, the string is "s-l".
        std::string out;
        for (auto* cell : Cells<AvatarSelectItemPlayer>(dialog->avatarAdapter))
            out += cell->selected->ActiveSelf() ? 's' : cell->locked->ActiveSelf() ? 'l' : '-';
        return out;
    }

    PersonalizationDialog* dialog = nullptr;
    std::vector<std::pair<Gender, std::string>> saved;
};

TEST_F(PersonalizationGridTest, TheGridsShowTheChoicesAndFollowThePicks) {
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetGameObject()->Name(), "PersonalizationDialog(Clone)");
    auto genders = Cells<GenderSelectItem>(dialog->genderAdapter);
    ASSERT_EQ(genders.size(), 2u);
    EXPECT_EQ(genders[0]->option->Value, Gender::Male);
    EXPECT_FALSE(genders[0]->selectMark->ActiveSelf());
    EXPECT_TRUE(genders[1]->selectMark->ActiveSelf());
    EXPECT_EQ(HeadMarks(), "s-l");

    ASSERT_TRUE(TapButton(Cells<AvatarSelectItemPlayer>(dialog->avatarAdapter)[2]->GetGameObject(), ""));  // locked: only the hint
    EXPECT_EQ(TipManager::Shown.size(), 1u);
    EXPECT_EQ(HeadMarks(), "s-l");
    ASSERT_TRUE(TapButton(Cells<AvatarSelectItemPlayer>(dialog->avatarAdapter)[1]->GetGameObject(), ""));
    EXPECT_EQ(HeadMarks(), "-sl");
    // A gender cell takes its tap on the child "Views", a head cell on its own object, hence the
    // empty path above.
    ASSERT_TRUE(TapButton(genders[0]->GetGameObject(), "Views"));
    // The cells are collected again after the pick, because a redraw may have bound the choices to
    // other cells.
    EXPECT_TRUE(Cells<GenderSelectItem>(dialog->genderAdapter)[0]->selectMark->ActiveSelf());
    EXPECT_TRUE(dialog->saveBtn->ActiveSelf());

    // A head unlocked while open joins the unlocked part; the pick stays.
    GameData::User().social->userProfileDataList->unlockList.push_back(Head("head_3"));
    EventBusObj* bus = EventBusObj::Instance();
    ASSERT_TRUE(bus && bus->MyEventBus);
    bus->MyEventBus->Publish(OnEventPlayerHeadListChange{});
    Tick();
    // The order is now head_1, head_2, head_3, then the locked head_9. The mark stays with head_2
    // at index 1 while the locked head moves from index 2 to 3.
    EXPECT_EQ(HeadMarks(), "-s-l");

    ASSERT_TRUE(dialog->saveBtn->GetComponent<engine::ui::Button>()->Click());
    // One save carries both picks: Male from the tapped gender cell and head_2, which survived the
    // rebuilt list.
    EXPECT_EQ(saved, (std::vector<std::pair<Gender, std::string>>{{Gender::Male, "head_2"}}));
}

}  // namespace
