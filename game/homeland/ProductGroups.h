#pragma once
// How producers move through their product stages, per element group type: each on its own
// (None), in step with their group (Stage), or a rolled share of the group at a time (Product).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/homeland/ElementProductLogic.h"

class IProductGroup {
public:
    virtual ~IProductGroup() = default;
    virtual TimerService* Timers() const = 0;
    virtual void SetTimers(TimerService* timers) = 0;
    virtual void Create(int32_t elementId) = 0;
    virtual void Resume(int32_t elementId) = 0;
    virtual void Harvest(int32_t elementId, const ElementProductLogic::TakeMap& takeMap,
                         std::vector<public_::Item>& products) = 0;
    // Harvest with the element's profile at hand, the products as item keys and counts; gives the
    // element's product stage it took from (null: none). `open`: a slot of it still holds units
    // (false where that is not known), so the stage is not finished.
    virtual homeland_model::ProductStageData* Take(const homeland_model::ElementInfoProfile& profile, int32_t elementId,
                                                   const ElementProductLogic::TakeMap& takeMap,
                                                   ElementProductLogic::Taken& taken, bool& open) = 0;
    virtual bool IsFinished(int32_t elementId) = 0;
    // Moves a producer into or out of producing on the server's word; false when its group does
    // not switch producers that way (or it is already so).
    virtual bool TryStartProducing(int32_t /*elementId*/) { return false; }
    virtual bool TryStopProducing(int32_t /*elementId*/) { return false; }
    // IsFinished with the element's product stage at hand.
    virtual bool IsFinished(int32_t elementId, const homeland_model::ProductStageData&) { return IsFinished(elementId); }
    virtual void NextStage(int32_t elementId) = 0;
};

class ProductGroupBase : public IProductGroup {
public:
    TimerService* Timers() const override { return timers_; }
    void SetTimers(TimerService* timers) override { timers_ = timers; }
    void Create(int32_t elementId) override;
    virtual void CreateStage(const std::shared_ptr<homeland_model::ElementInfoProfile>& profile);
    virtual int32_t InitialStage(const homeland_model::ElementInfoProfile& profile);
    bool IsFinished(int32_t elementId) override;
    bool IsFinished(int32_t elementId, const homeland_model::ProductStageData& data) override;
    void NextStage(int32_t elementId) override;
    void Resume(int32_t elementId) override;
    void Harvest(int32_t elementId, const ElementProductLogic::TakeMap& takeMap,
                 std::vector<public_::Item>& products) override;
    homeland_model::ProductStageData* Take(const homeland_model::ElementInfoProfile& profile, int32_t elementId,
                                           const ElementProductLogic::TakeMap& takeMap,
                                           ElementProductLogic::Taken& taken, bool& open) override;

    void EnterStage(const homeland_model::ElementInfoProfile& profile, homeland_model::ProductStageData& data,
                    const ::Core::Model::WorldV2::ElementConfig::ProductStageDetailCfg& cfg);
    void ScheduleStageEnd(int32_t elementId);
    static void ResetTaken(homeland_model::ProductStageData& data);

protected:
    TimerService* timers_ = nullptr;
};

class SingleProductGroup final : public ProductGroupBase {};

class StageProductGroup final : public ProductGroupBase {
public:
    void CreateStage(const std::shared_ptr<homeland_model::ElementInfoProfile>& profile) override;
    int32_t InitialStage(const homeland_model::ElementInfoProfile& profile) override;
    bool IsFinished(int32_t elementId) override;
    bool IsFinished(int32_t elementId, const homeland_model::ProductStageData& data) override;
    void NextStage(int32_t elementId) override;

private:
    void CheckGroup(int32_t groupId);
};

class RandomProductGroup final : public IProductGroup {
public:
    TimerService* Timers() const override { return timers_; }
    void SetTimers(TimerService* timers) override { timers_ = timers; }
    void Create(int32_t elementId) override;
    void Resume(int32_t elementId) override;
    void Harvest(int32_t elementId, const ElementProductLogic::TakeMap& takeMap,
                 std::vector<public_::Item>& products) override;
    homeland_model::ProductStageData* Take(const homeland_model::ElementInfoProfile& profile, int32_t elementId,
                                           const ElementProductLogic::TakeMap& takeMap,
                                           ElementProductLogic::Taken& taken, bool& open) override;
    bool IsFinished(int32_t elementId) override;
    void NextStage(int32_t elementId) override;

    bool TryStartProducing(int32_t elementId) override;
    bool TryStopProducing(int32_t elementId) override;
    void RefillGroup(int32_t elementId);
    void StartProducing(int32_t elementId, const homeland_model::ElementGroupInfo& group);
    static ElementProductLogic::Pool FilterPoolByUnlock(const homeland_model::ElementGroupInfo& group);
    void ScheduleStageEnd(int32_t elementId);

private:
    TimerService* timers_ = nullptr;
    bool refilling_ = false;
};
