// The skin choice over a decoration: its cells, the preview, the purchase of a skin not owned,
// and the scene it hides while open.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/AudioController.h"
#include "game/survival/SceneCameraManager.h"
#include "game/homeland/ui/Decorate3Select1Dialog.h"
#include "game/app/GameOptions.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/DecorationEntity.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "engine/core/TemplateRegistry.h"
#include "tests/ui/TapButton.h"

namespace homeland_views_test {
namespace {

using Core::Model::WorldV2::Effect::BuffCfg;
using Core::Model::WorldV2::Effect::BuffType;
using Core::Model::WorldV2::ElementConfig::SkinInfo;
constexpr int32_t kDecoration = 207;
constexpr int32_t kCoin = 101;

// Builds a skin with one buff and, for a positive price, a single cost entry. With zero coins the
// costs keep their default, so skin 11 has no price while 12 and 13 cost 500 each.
std::shared_ptr<SkinInfo> Skin(int32_t id, int64_t coins, BuffType buff = BuffType::SaleVal, float view = 12.7f) {
    auto s = std::make_shared<SkinInfo>();
    s->skinId = id;
    if (coins > 0) {
        auto cost = std::make_shared<::Core::Model::Component::Item::Item>();
        // Id 1 of type 1 is the item the tests stock under the key kCoin. Both must name the same
        // balance, or the 300 and 500 coin cases would no longer decide the purchase.
        cost->id = 1;
        cost->type = 1;
        cost->count = coins;
        s->costs = std::vector<std::shared_ptr<::Core::Model::Component::Item::Item>>{cost};
    }
    auto b = std::make_shared<BuffCfg>();
    b->buffType = buff;
    b->target = kCoin;
    b->viewValue = view;
    s->buffCfg = std::vector<std::shared_ptr<BuffCfg>>{b};
    return s;
}

// Holds a decoration with three configured skins, the scene's camera rig and a sound source that
// records what it played, so that a test can follow one tap through preview, request, sound and
// restored scene.
class SkinChoiceTest : public HomelandSceneTest {
protected:
    // The skin table is installed before the scene is entered, and the camera rig is read after
    // Enter() because it comes with the scene. The decoration comes last and gets its identity and
    // camera before Init().
    void SetUp() override {
        auto skins = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinCfgBundle>();
        auto info = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementSkinInfo>();
        info->id = kDecoration;
        info->skinList = std::vector<int32_t>{11, 12, 13, 14};  // 14 is not configured
        skins->elementSkinInfoCfg.Set(kDecoration, info);
        skins->skinCfg.Set(11, Skin(11, 0));
        skins->skinCfg.Set(12, Skin(12, 500, BuffType::ProductOutputPer, 5.5f));
        skins->skinCfg.Set(13, Skin(13, 500));
        ConfigTables::Skins = skins;
        // Drops whatever is registered under this name first, so that the tree built here is the
        // dialog's own.
        engine::UnregisterTemplate(Decorate3Select1Dialog::kTemplate);
        Decorate3Select1Dialog::RegisterTemplate();  // the dialog's own tree, as the decoration opens it
        Enter();
        cameras_ = SceneCameraManager::Instance();  // the scene's rig
        ASSERT_NE(cameras_, nullptr);
        // -1 sets every bit of the mask. A bit hidden by the open dialog then shows up as cleared,
        // and a full restore can be checked by comparing with -1 again.
        cameras_->savedCullingMask = -1;
        cameras_->worldCamera->cullingMask = -1;
        engine::audio::AudioClips::Clear();
        for (const char* clip : {LandMarkInfo::kSoundFail, LandMarkInfo::kSoundApply}) engine::audio::AudioClips::Register(clip, 0.3f);
        GameOptions::Instance().sfxOn = true;
        auto* sfxGo = engine::GameObject::Create("Sfx");
        sfxGo->AddComponent<engine::audio::AudioSource>();
        sfx_ = sfxGo->AddComponent<AudioSourceEntity>();
        sfx_->sourceType = AudioChannel::Sfx;
        AudioController::Instance().soundEffect = engine::Ref<AudioSourceEntity>(sfx_);
        // PlayerShown() reads the mesh's first child, so the player needs a mesh with at least one
        // child under it.
        if (!player->mesh) player->mesh = engine::GameObject::Create("Mesh", player->GetTransform())->GetTransform();
        engine::GameObject::Create("Body", player->mesh);
        decoration = engine::GameObject::Create("Decoration")->AddComponent<DecorationEntity>();
        decoration->SetIdentity(kDecoration, {});
        decoration->virCamera = engine::GameObject::Create("VirCam");
        // Starts inactive, so an active camera later proves that opening the choice switched it
        // on.
        decoration->virCamera->SetActive(false);
        decoration->Init();
        Frames(1);  // the sound source starts
    }
    void TearDown() override {
        // The audio controller and the options are shared instances that outlive the test. The
        // reference to this test's source and the sound switch are therefore put back here.
        AudioController::Instance().soundEffect = {};
        GameOptions::Instance().sfxOn = false;
    }
    // Gives null when no dialog is open and also when another type lies on top. A test that
    // expects a second dialog above this one has to keep the pointer from before.
    static Decorate3Select1Dialog* Dialog() { return dynamic_cast<Decorate3Select1Dialog*>(DialogUtil::GetTopMostDialog()); }
    // Needs an open choice on top of the stack, since the result of Dialog() is used unchecked.
    LandMarkCell* Cell(size_t i) { return Dialog()->landMark->cells[i]; }
    // The clips played since the source was created, oldest first. The list grows over the whole
    // test, so the latest sound is its back().
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (const auto& p : sfx_->Source->played) out.push_back(p.clip);
        return out;
    }
    // Keeps the unlock and update requests, in the order sent, as pairs of behavior and skin id.
    // Other operations of the scene are left out, so they cannot disturb the comparison.
    std::vector<std::pair<int, int>> SkinOperations() const {
        std::vector<std::pair<int, int>> sent;
        for (const auto& op : Operations())
            if (op.behavior() == public_::ElementOperateUnlockSkin || op.behavior() == public_::ElementOperateUpdateSkin)
                sent.emplace_back(op.behavior(), op.operatemap().at(kDecoration).skinid());
        return sent;
    }
    bool PlayerShown() const { return player->mesh->GetChild(0)->GetGameObject()->ActiveSelf(); }

    DecorationEntity* decoration = nullptr;
    SceneCameraManager* cameras_ = nullptr;
    AudioSourceEntity* sfx_ = nullptr;
};

TEST_F(SkinChoiceTest, TheBuiltAnswerOpensTheFirstChoiceOnTheStoredSkin) {
    // Skin 12 is second in the skin list, so cell 1 has to come up selected rather than the
    // default first one.
    decoration->Data.basic->skinId = 12;
    response::ElementOperateResp resp;
    resp.set_behavior(public_::ElementOperateUpgrade);
    decoration->OnOperateResp(resp, {});
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->dialogContext->IsFirstTime);
    // The first choice offers no way out without choosing; a later opening through
    // OpenSelect(false) does show the button.
    EXPECT_FALSE(Dialog()->closeBtn->ActiveSelf());
    EXPECT_TRUE(decoration->virCamera->ActiveSelf());
    EXPECT_EQ(Dialog()->landMark->SelectedSkin(), 12);
    std::vector<bool> selected, shown;
    for (size_t i = 0; i < 4; ++i) {
        selected.push_back(Cell(i)->select->ActiveSelf());
        shown.push_back(Cell(i)->GetGameObject()->ActiveSelf());
    }
    EXPECT_EQ(selected, (std::vector<bool>{false, true, false, false}));
    // The list names four skins, but 14 has no configuration, so its cell stays hidden instead of
    // showing an empty entry.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(PlayerShown());
    EXPECT_EQ(cameras_->worldCamera->cullingMask & (1 << 5), 0);
}

TEST_F(SkinChoiceTest, CellsShowTheirBuffAndPriceOrOwnedLabel) {
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_buff_format_4", "Output +{0}%");
    // Ownership is an item count stored under the skin's own id.
    ItemStorageAccess::SetCount(11, 1);  // skin 11 owned
    decoration->OpenSelect(false);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->closeBtn->ActiveSelf());
    // The view value 12.7 loses its fraction and is not rounded up to 13, while the percent buff
    // below keeps its 5.5 and takes its wording from the format text set above.
    EXPECT_EQ(Cell(0)->normalInfo->buffInfo->text1->text, "+12");
    EXPECT_EQ(Cell(1)->normalInfo->buffInfo->text1->text, "Output +5.5%");
    // An owned skin hides its price and offers Replace in place of Get.
    EXPECT_FALSE(Cell(0)->costRoot->ActiveSelf());
    EXPECT_TRUE(Cell(0)->replace->ActiveSelf());
    EXPECT_FALSE(Cell(0)->get->ActiveSelf());
    EXPECT_TRUE(Cell(1)->costRoot->ActiveSelf());
    EXPECT_EQ(Cell(1)->costValue->text, "500");
}

TEST_F(SkinChoiceTest, ShortOfThePriceFailsAndKeepsThePreview) {
    // 300 coins against a price of 500.
    ItemStorageAccess::SetCount(kCoin, 300);
    decoration->OpenSelect(false);
    // Kept before the tap, because the failure may put another dialog on top and Dialog() would
    // then return null.
    auto* dialog = Dialog();
    ASSERT_TRUE(TapButton(Cell(2)->GetGameObject(), "Cost"));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{LandMarkInfo::kSoundFail}));
    EXPECT_TRUE(SkinOperations().empty());
    // The tap previews the skin before the price is checked, and the failed purchase does not take
    // the preview back; closing does.
    EXPECT_EQ(decoration->skinId, 13);  // previewed
    const auto stack = DialogUtil::Stack();
    EXPECT_NE(std::find(stack.begin(), stack.end(), dialog), stack.end());

    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "Close"));  // the stored skin again, the scene back
    EXPECT_EQ(decoration->skinId, 11);
    EXPECT_FALSE(decoration->virCamera->ActiveSelf());
    EXPECT_TRUE(PlayerShown());
    EXPECT_EQ(cameras_->worldCamera->cullingMask, -1);
}

// Runs both ways to confirm: an owned skin sends one update, a skin not owned sends its unlock
// first and then the update.
TEST_F(SkinChoiceTest, AConfirmBuysWhatIsNotOwnedOncePerShowing) {
    struct Case {
        size_t cell;
        std::vector<std::pair<int, int>> sent;
    };
    ItemStorageAccess::SetCount(11, 1);
    for (const Case& c : std::vector<Case>{
             {0, {{public_::ElementOperateUpdateSkin, 11}}},
             {2, {{public_::ElementOperateUnlockSkin, 13}, {public_::ElementOperateUpdateSkin, 13}}}}) {
        SCOPED_TRACE(c.cell);
        // Requests pile up over both cases, so this count marks where the current case begins.
        const size_t before = SkinOperations().size();
        // Exactly the price: a balance equal to the cost is enough. It is set again in each round
        // so that an earlier purchase cannot leave the next one short.
        ItemStorageAccess::SetCount(kCoin, 500);
        decoration->OpenSelect(false);
        LandMarkCell* cell = Cell(c.cell);
        ASSERT_TRUE(TapButton(cell->GetGameObject(), c.cell == 0 ? "Replace" : "Cost"));
        // Calls the handler directly, past the button. The first confirm has already used up this
        // showing, so nothing more may be sent.
        cell->onConfirmClick();  // the same showing
        const auto all = SkinOperations();
        using Sent = std::vector<std::pair<int, int>>;
        EXPECT_EQ(Sent(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.sent);
        EXPECT_EQ(Sounds().back(), LandMarkInfo::kSoundApply);
        EXPECT_EQ(Dialog(), nullptr);
        EXPECT_TRUE(PlayerShown());
    }
}

}  // namespace
}  // namespace homeland_views_test
