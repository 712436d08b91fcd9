#pragma once
// The slide-in of rank list rows. A list builds one RankSlideSettings; every row it binds gets
// them. The first rows to appear slide in from StartX one after another; once the last of them
// has started, the list turns the slide-in off, so later pages and rows scrolled back into view
// appear in place.
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

struct RankSlideSettings {
    float StartX = 0;    // the horizontal start offset of a sliding row
    float Duration = 0;  // one row's slide
    std::function<bool()> ShouldAnimate;
    std::function<float()> GetDelay;    // the next sliding row's wait
    std::function<int()> GetShownCount;  // rows with an index at or below it appear in place
    std::function<void()> OnItemShown;
};

// A row of a rank list over records of type T. The row shows the record the list holds (it keeps
// a pointer, valid until the list's records change, when every row is bound again).
template <class T>
class RankListItem : public engine::Behaviour {
public:
    const T* Data = nullptr;
    int Index = -1;
    const RankSlideSettings* Settings = nullptr;
    bool Settled = true;

    void Init(const T& data, int index, const RankSlideSettings* settings) {
        Data = &data;
        Index = index;
        Settings = settings;
        SetData(data);
        ResetSlide();
        StartSlide();
    }
    bool Sliding() const { return slide_ && slide_->IsActive(); }
    void OnDestroy() override { ResetSlide(); }

protected:
    virtual void SetData(const T& /*data*/) {}

private:
    void SetX(float x) {
        auto* t = GetTransform();
        auto p = t->LocalPosition();
        p.x = x;
        t->SetLocalPosition(p);
    }
    void ResetSlide() {
        if (slide_) {
            auto slide = std::move(slide_);
            slide->Kill();  // a wait cut short still counts the row as shown
        }
        Settled = true;
        SetX(0);
    }
    void StartSlide() {
        const RankSlideSettings* s = Settings;
        if (!s || !s->ShouldAnimate || !s->ShouldAnimate()) return;
        if (s->GetShownCount && s->GetShownCount() >= Index) return;
        Settled = false;
        SetX(s->StartX);
        engine::Ref<RankListItem<T>> self(this);
        auto shown = [self] {
            if (!self || self->Settled) return;
            self->Settled = true;
            if (self->Settings && self->Settings->OnItemShown) self->Settings->OnItemShown();
        };
        auto seq = engine::tween::NewSequence();
        seq->AppendInterval(s->GetDelay ? s->GetDelay() : 0.f);
        seq->AppendCallback(shown);
        auto* t = GetTransform();
        engine::Ref<engine::Transform> tr(t);
        seq->Append(engine::tween::ToFloat([tr] { return tr ? tr->LocalPosition().x : 0.f; },
                                           [tr](const float& x) {
                                               if (!tr) return;
                                               auto p = tr->LocalPosition();
                                               p.x = x;
                                               tr->SetLocalPosition(p);
                                           },
                                           0.f, s->Duration));
        seq->OnComplete([tr] {  // exactly in place, whatever the frames' rounding
            if (!tr) return;
            auto p = tr->LocalPosition();
            p.x = 0;
            tr->SetLocalPosition(p);
        });
        seq->OnKill(shown);
        seq->SetLink(GetGameObject());
        slide_ = seq;
    }

    std::shared_ptr<engine::tween::Tween> slide_;
};
