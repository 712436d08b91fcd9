/*
 * Describes the animal dialogs' components to the template loader, so that a template held as data
 * can name a component, fill its members and connect its buttons. Each registration ties a string
 * to a C++ type and further strings to its members. These strings are what the template data
 * refers to, so a member can be renamed in C++ alone, while a changed string needs the same change
 * in the data. The home list entry, the dialog types and the capsule templates are registered by
 * separate functions.
 */
#include "game/animals/AnimalsRegistration.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/animals/ResRender.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalListEntry.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/items/ui/ResStars.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"

void RegisterAnimalDialogTemplates() { AnimalRevealLayout::RegisterCapsules(); }

// Kept apart from the dialog types, so the list entry can be registered without them.
void RegisterAnimalHomeTypes() {
    engine::TemplateData::RegisterComponent<AnimalListEntry>("AnimalListEntry")
        .Ref("redDot", &AnimalListEntry::redDot);
}

void RegisterAnimalDialogTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // A drawn animal's reveal: its view with the capsules (RegisterTemplates) by rarity, the star
    // slots, the production rows, a confirm and a skip button.
    RegisterKitTemplateTypes();
    // Confirm and skip have handlers of their own here, whereas the confirm buttons of
    // UpgradeSingleDialog and RewardListDialog are tied directly to Close.
    TemplateData::RegisterComponent<DrawCardResultDialog>("DrawCardResultDialog")
        .Ref("animalView", &DrawCardResultDialog::animalView)
        .Ref("attrTab", &DrawCardResultDialog::attrTab)
        .Ref("skipBtn", &DrawCardResultDialog::skipBtn)
        .Listen("onConfirm", &Button::onClick, &DrawCardResultDialog::OnConfirmClick)
        .Listen("onSkip", &Button::onClick, &DrawCardResultDialog::OnSkipClick);
    // `startList` holds several star slots and is therefore bound with Refs; the other members
    // refer to one object each.
    TemplateData::RegisterComponent<DrawCardAnimalView>("DrawCardAnimalView")
        .Ref("uiRoot", &DrawCardAnimalView::uiRoot)
        .Ref("animalName", &DrawCardAnimalView::animalName)
        .Refs("startList", &DrawCardAnimalView::startList)
        .Ref("animal3DView", &DrawCardAnimalView::animal3DView)
        .Ref("rarity", &DrawCardAnimalView::rarity);
    TemplateData::RegisterComponent<Animal3DView>("Animal3DView")
        .Field("res3DWrappingPre", &Animal3DView::res3DWrappingPre)
        .Ref("res2DRender", &Animal3DView::res2DRender);
    // There are no members to fill, but the name must still be known for a template to carry this
    // component, which Animal3DView refers to through `res2DRender`.
    TemplateData::RegisterComponent<Res2DRender>("Res2DRender");
    TemplateData::RegisterComponent<OneStarInfo>("OneStarInfo").Ref("bg", &OneStarInfo::bg).Ref("star", &OneStarInfo::star);
    // Data supplies sprite names, not sprites: `panelSprite` is not bound, so the badge works from
    // `panelSpriteNames`, whose first entry belongs to rarity 1. `wholeObj` can be left out, as
    // the badge then uses its own object.
    TemplateData::RegisterComponent<AssetRarityView>("AssetRarityView")
        .Ref("panelImg", &AssetRarityView::panelImg)
        .Ref("rarityText", &AssetRarityView::rarityText)
        .Ref("wholeObj", &AssetRarityView::wholeObj)
        .Field("panelSpriteNames", &AssetRarityView::panelSpriteNames);
    // Takes its sprites by name too, but the list built for the animal grid's cells begins with
    // "rarity_0", so a list for this component is not interchangeable with the badge's, which
    // begins at rarity 1.
    TemplateData::RegisterComponent<ResCardRarity>("ResCardRarity")
        .Ref("image", &ResCardRarity::image)
        .Field("spriteNames", &ResCardRarity::spriteNames);
    TemplateData::RegisterComponent<BaseAnimalAttrTab>("BaseAnimalAttrTab")
        .Ref("attrParent", &BaseAnimalAttrTab::attrParent)
        .Field("itemPre", &BaseAnimalAttrTab::itemPre);

    // An upgraded animal's reveal: the view, and the tab with a confirm under its own uiRoot.
    TemplateData::RegisterComponent<UpgradeSingleDialog>("UpgradeSingleDialog")
        .Ref("animalView", &UpgradeSingleDialog::animalView)
        .Ref("attrTab", &UpgradeSingleDialog::attrTab)
        .Ref("uiRoot", &UpgradeSingleDialog::uiRoot)
        .Listen("onConfirm", &Button::onClick, &UpgradeSingleDialog::Close);

    // The animals of a multiple draw or an upgrade: rows ("RewardListItem") under rewardParent.
    TemplateData::RegisterComponent<RewardListDialog>("RewardListDialog")
        .Ref<engine::Transform>("rewardParent", &RewardListDialog::rewardParent)
        .Field("rewardTemplate", &RewardListDialog::rewardTemplate)
        .Ref("animalView", &RewardListDialog::animalView)
        .Ref("uiRoot", &RewardListDialog::uiRoot)
        .Ref("uiBackground", &RewardListDialog::uiBackground)
        .Ref("titleText", &RewardListDialog::titleText)
        .Ref("titleSubText", &RewardListDialog::titleSubText)
        .Listen("onConfirm", &Button::onClick, &RewardListDialog::Close);
    // This type may already be registered by the time this runs; the earlier registration is then
    // kept. Its two widgets are bound with Ptr, unlike the Ref members of the other components.
    if (!TemplateData::IsRegistered("RewardDisplayItem"))
        TemplateData::RegisterComponent<RewardDisplayItem>("RewardDisplayItem")
            .Ptr("icon", &RewardDisplayItem::icon)
            .Ptr("countText", &RewardDisplayItem::countText)
            .Field("countDisplayMode", &RewardDisplayItem::countDisplayMode);
    // A row of RewardListDialog. Its `rewardItem` is the component registered just above, so both
    // names must be known before a row can be built from data.
    TemplateData::RegisterComponent<RewardListItem>("RewardListItem")
        .Ref("rewardItem", &RewardListItem::rewardItem)
        .Ref("rarity", &RewardListItem::rarity)
        .Ref("stars", &RewardListItem::stars);
}
