/*
 * Registers the activity widgets that packaged screen data may name, and creates no objects
 * itself. Each registration links the data's keys to members and its click hookups to methods, so
 * keys and data have to change together. It must run before data naming these types is loaded. The
 * members filled this way are what the widgets' own code later reads.
 */
#include "engine/assets/TemplateData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RecordedUiEffects.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ActivitiesRegistration.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityLandProgView.h"
#include "game/activities/ui/TaskProgressTip.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "engine/ui/Button.h"

void RegisterActivitiesHomeTypes() {
    using engine::TemplateData;
    TemplateData::RegisterComponent<ActivitiesEntrance>("ActivitiesEntrance").Ref("entrancePre", &ActivitiesEntrance::entrancePre);
    // The data picks the destination: OnChangeScene reads targetLandType to decide which land to
    // enter. The click is tied to this class's own OnClick, which selects the island before it
    // starts the scene change.
    TemplateData::RegisterComponent<ActivityLandGoEntry>("ActivityLandGoEntry")
        .Field("moduleType", &ActivityLandGoEntry::moduleType)
        .Field("targetLandType", &ActivityLandGoEntry::targetLandType)
        .Ref("time", &ActivityLandGoEntry::time)
        .Ref("goText", &ActivityLandGoEntry::goText)
        .Ref("rankRoot", &ActivityLandGoEntry::rankRoot)
        .Ref("icon", &ActivityLandGoEntry::icon)
        .Ref("rankText", &ActivityLandGoEntry::rankText)
        .Listen("onClick", &engine::ui::Button::onClick, &ActivityLandGoEntry::OnClick);
    // The name may already be registered elsewhere, in which case that registration is kept. The
    // other types here are registered on each call without such a test.
    if (!TemplateData::IsRegistered("RewardDisplayItem"))
        TemplateData::RegisterComponent<RewardDisplayItem>("RewardDisplayItem")
            .Ptr("icon", &RewardDisplayItem::icon)
            .Ptr("countText", &RewardDisplayItem::countText)
            .Field("countDisplayMode", &RewardDisplayItem::countDisplayMode);
    // The island's progress bar: the box tip and the reward ladder on its buttons.
    TemplateData::RegisterComponent<ActivityLandProgView>("ActivityLandProgView")
        .Field("scoreResType", &ActivityLandProgView::scoreResType)
        .Ref("scoreImage", &ActivityLandProgView::scoreImage)
        .Ref("slider", &ActivityLandProgView::slider)
        .Ref("sliderProgText", &ActivityLandProgView::sliderProgText)
        .Ref("itemRect", &ActivityLandProgView::itemRect)
        .Ref("displayItem", &ActivityLandProgView::displayItem)
        .Ref("boxDisplayItem", &ActivityLandProgView::boxDisplayItem)
        .Field("boxTipOffset", &ActivityLandProgView::boxTipOffset)
        .Ref("iconRect", &ActivityLandProgView::iconRect)
        .Ref("countDownText", &ActivityLandProgView::countDownText)
        .Ref("scoreParticle", &ActivityLandProgView::scoreParticle)
        .Ref("itemParticle", &ActivityLandProgView::itemParticle)
        .Listen("onBox", &engine::ui::Button::onClick, &ActivityLandProgView::OnPreviewTreasureBox)
        .Listen("onPreview", &engine::ui::Button::onClick, &ActivityLandProgView::OnButtonShowPreviewDialog);
    // The island pass's entry sits on the bar, so it shows on the activity land only.
    TemplateData::RegisterComponent<ActivityLandBpEntry>("ActivityLandBpEntry");
    // An entry without resRectTransform still works: flights then land on the entry's own
    // transform, and the star effect is attached there too. A missing rankText merely leaves the
    // rank unshown.
    TemplateData::RegisterComponent<ActivityLandRankEntry>("ActivityLandRankEntry")
        .Ref("resRectTransform", &ActivityLandRankEntry::resRectTransform)
        .Ref("rankText", &ActivityLandRankEntry::rankText)
        .Listen("onClick", &engine::ui::Button::onClick, &ActivityLandRankEntry::OnClick);
    // References only: this widget has no values to configure and no click hookup in the data.
    TemplateData::RegisterComponent<TaskProgressTip>("TaskProgressTip")
        .Ref("type", &TaskProgressTip::type)
        .Ref("progressSlider", &TaskProgressTip::progressSlider)
        .Ref("progressText", &TaskProgressTip::progressText)
        .Ref("bgImage", &TaskProgressTip::bgImage)
        .Ref("checkImage", &TaskProgressTip::checkImage)
        .Ref("uiShiny", &TaskProgressTip::uiShiny);
}
