#pragma once
// The personalisation app of the phone: a gender and a head picture from the heads unlocked for
// the account (locked heads are shown with their unlock hint); saving hands both to the caller.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneDialog.h"
#include "game/kit/Gender.h"
#include "ui/dialogs/Dialog.h"

// One head cell's data.
struct ProfileChoice {
    std::string profile;
    std::string tipKey;  // the unlock hint's key
    std::function<bool(const std::string&)> isSelected;
    bool locked = false;  // picking it only shows the hint
    std::function<void(const ProfileChoice&)> onPick;
};

struct GenderItemData {
    Gender Value = Gender::Female;
    std::function<bool(Gender)> IsSelected;
    std::function<void(const GenderItemData&)> OnClick;
};

class PersonalizationContext : public DialogContext {
public:
    Gender gender = Gender::Female;
    std::vector<Gender> genderOptions{Gender::Male, Gender::Female};
    std::function<void(Gender, const std::string&)> onSave;
};

class EventsBasicGridAdapter;

class PersonalizationDialog : public PhoneDialog {
public:
    static constexpr const char* kTemplate = "Dialog/PersonalizationDialog";
    static constexpr const char* kGenderCell = "Common/GenderSelectItem";

    engine::Ref<engine::GameObject> saveBtn;
    engine::Ref<engine::GameObject> saveCloseBtn;
    // The grids of the gender and head cells (the cells draw genderItems and avatarItems).
    engine::Ref<EventsBasicGridAdapter> genderAdapter;
    engine::Ref<EventsBasicGridAdapter> avatarAdapter;
    std::vector<GenderItemData> genderItems;
    std::vector<ProfileChoice> avatarItems;
    Gender selectedGender = Gender::Female;
    std::string selectedHead;
    std::string currentHead;
    std::shared_ptr<PersonalizationContext> context;

    static PersonalizationDialog* Build(engine::GameObject* root);
    // Registers kTemplate: the dialog with both grids, its buttons and the cell templates.
    static void RegisterTemplate();

    void ShowWithContext(std::shared_ptr<DialogContext> ctx) override;
    void SaveBtnClick();
    void SaveCloseBtnClick() { Close(); }
    void BackBtnClick() { Close(); }
    void OnHeadListChanged(const OnEventPlayerHeadListChange&);
    // The cells as drawn: selected and locked marks by position.
    std::vector<bool> SelectedHeads() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

protected:
    void Show() override;

private:
    void BuildHeads();
    void Refresh();
    void PickGender(const GenderItemData& option);
    void PickHead(const ProfileChoice& option);
    // Hands the items to the grids once they have started; until then the items wait.
    void FillGrids();
    bool gridsPending_ = false;
};
