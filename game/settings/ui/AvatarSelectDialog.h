#pragma once
// Picks one avatar (a player head or a clan emblem) from the faces offered: the face in use is
// marked at first, saving is offered only once another face is picked, and a save hands the
// pick to the caller after closing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "ui/dialogs/Dialog.h"
#include "ui/lists/RankAdapters.h"

class ClanAvatarFrame;
class PlayerHeadItem;

class AvatarSelectContext : public DialogContext {
public:
    std::string CurrentFace;
    std::vector<std::string> Faces;
    std::function<void(const std::string& face)> OnSave;
};

// A head choice as grid data.
struct ProfileChoiceData : IRankData {
    ProfileChoice Option;
};

// A cell: keeps its option; a click runs the option's click action. In a grid it takes a
// ProfileChoiceData.
class AvatarSelectItem : public engine::Behaviour, public IOSARankItem {
public:
    engine::Ref<engine::GameObject> selected;
    virtual void InitSelf(const ProfileChoice& option);
    void InitSelf(IRankData* data, int index = 0) override;
    void OnItemClick();
    const ProfileChoice& Option() const { return option_; }

protected:
    ProfileChoice option_;
};

class AvatarSelectItemClan : public AvatarSelectItem {
public:
    engine::Ref<ClanAvatarFrame> clanAvatarFrame;
    using AvatarSelectItem::InitSelf;
    void InitSelf(const ProfileChoice& option) override;
};

class AvatarSelectItemPlayer : public AvatarSelectItem {
public:
    engine::Ref<PlayerHeadItem> playerHeadItem;
    engine::Ref<engine::GameObject> locked;
    using AvatarSelectItem::InitSelf;
    void InitSelf(const ProfileChoice& option) override;
};

class AvatarSelectDialog : public Dialog<AvatarSelectContext> {
public:
    static constexpr const char* kTemplate = "Dialog/AvatarSelectDialog";
    static constexpr const char* kClanCell = "Common/AvatarSelectItemClan";
    static constexpr const char* kPlayerCell = "Common/AvatarSelectItemPlayer";

    engine::Ref<engine::GameObject> saveBtn;
    engine::Ref<engine::GameObject> saveCloseBtn;
    engine::Ref<engine::GameObject> avatarContent;  // the cells' parent
    engine::Template cellTemplate;
    std::string selectedAvatar;

    // Builds the dialog under `root` with the clan (emblem) or player (head) cells, its save and
    // close buttons.
    static AvatarSelectDialog* Build(engine::GameObject& root, bool clanCells);
    // The two cells (each a button picking its face) and the dialog with clan emblems.
    static void RegisterTemplates();

    void SaveBtnClick();
    void SaveCloseBtnClick();
    const std::vector<engine::Ref<AvatarSelectItem>>& Cells() const { return cells_; }

protected:
    void Show() override;

private:
    void Pick(const ProfileChoice& option);
    void Refresh();
    std::vector<engine::Ref<AvatarSelectItem>> cells_;
};
