// The personalisation app: the starting head, locked heads, the save button only for a change,
// heads unlocked while open, and what saving hands back.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "game/classes1/activities/TipManager.h"
#include "game/classes3/services/GameData.h"
#include "game/views/account/PersonalizationDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"

namespace {

std::shared_ptr<Core::Model::Social::ProfileInfo> Head(std::string profile, std::string tip = "") {
    auto p = std::make_shared<Core::Model::Social::ProfileInfo>();
    p->profile = std::move(profile);
    p->tipKey = std::move(tip);
    return p;
}

class PersonalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameData::Reset();
        TipManager::Reset();
        engine::Localization::Clear();
        engine::Localization::SetText("en", "tip_head_level", "Reach level 10");
        auto& lists = *GameData::User().social->userProfileDataList;
        lists.unlockList = {Head("head_1"), Head("head_2")};
        lists.lockList = {Head("head_9", "tip_head_level")};
        ctx = std::make_shared<PersonalizationContext>();
        ctx->CurrentGender = Gender::Male;
        ctx->OnSave = [this](Gender g, const std::string& h) { saved.emplace_back(g, h); };
        dialog = PersonalizationDialog::Build(engine::GameObject::Create("PersonalizationDialog"));
    }
    void TearDown() override { GameData::Reset(); }
    bool SaveShown() { return dialog->saveBtn->ActiveSelf() && !dialog->saveCloseBtn->ActiveSelf(); }

    PersonalizationDialog* dialog = nullptr;
    std::shared_ptr<PersonalizationContext> ctx;
    std::vector<std::pair<Gender, std::string>> saved;
};

TEST_F(PersonalizationTest, WithoutAStoredHeadTheFirstUnlockedIsSelected) {
    dialog->ShowWithContext(ctx);
    EXPECT_EQ(dialog->currentHead, "head_1");
    EXPECT_EQ(dialog->SelectedHeads(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, WithNoUnlockedHeadNoneIsSelected) {
    GameData::User().social->userProfileDataList->unlockList.clear();
    dialog->ShowWithContext(ctx);
    EXPECT_EQ(dialog->currentHead, "");
    EXPECT_EQ(dialog->SelectedHeads(), (std::vector<bool>{false}));
}

TEST_F(PersonalizationTest, ALockedHeadHintsAndKeepsTheSelection) {
    dialog->ShowWithContext(ctx);
    dialog->avatarItems[2].OnClick(dialog->avatarItems[2]);
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Reach level 10"});
    EXPECT_EQ(dialog->selectedHead, "head_1");
    dialog->avatarItems[1].OnClick(dialog->avatarItems[1]);
    EXPECT_TRUE(SaveShown());
    dialog->avatarItems[0].OnClick(dialog->avatarItems[0]);
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, AnotherGenderThenTheCurrentOneAgainShowsClose) {
    dialog->ShowWithContext(ctx);
    ASSERT_EQ(dialog->genderItems.size(), 2u);
    dialog->genderItems[1].OnClick(dialog->genderItems[1]);  // female
    EXPECT_TRUE(SaveShown());
    dialog->genderItems[0].OnClick(dialog->genderItems[0]);
    EXPECT_FALSE(SaveShown());
}

TEST_F(PersonalizationTest, HeadsUnlockedWhileOpenJoinTheUnlockedPartAndSavingHandsBoth) {
    dialog->ShowWithContext(ctx);
    GameData::User().social->userProfileDataList->unlockList.push_back(Head("head_9"));
    GameData::User().social->userProfileDataList->lockList.clear();
    dialog->OnHeadListChanged({});
    ASSERT_EQ(dialog->avatarItems.size(), 3u);
    EXPECT_FALSE(dialog->avatarItems[2].IsLocked);
    dialog->avatarItems[2].OnClick(dialog->avatarItems[2]);
    dialog->genderItems[1].OnClick(dialog->genderItems[1]);
    dialog->SaveBtnClick();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0], std::make_pair(Gender::Female, std::string("head_9")));
}

}  // namespace
