#include "foundation/components/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"

ObjectPool::ObjectPool(engine::GameObject* tpl, int32_t initialSize, engine::Transform* poolParent, PoolHideMode mode)
    : template_(tpl), poolParent_(poolParent), mode_(mode) {
    for (int32_t i = 0; i < initialSize; ++i) CreateMember();
}

engine::Transform* ObjectPool::CreatePoolContainer(engine::Transform* parent, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetActive(false);
    go->GetTransform()->SetParent(parent, true);
    return go->GetTransform();
}

void ObjectPool::ReturnToPool(engine::GameObject* go) {
    if (!go) return;
    PooledObject* member = go->GetComponent<PooledObject>();
    if (!member || !member->pool) {
        engine::Log::Warning("[ObjectPool] ReturnToPool: object " + go->Name() + " does not belong to any pool");
        return;
    }
    member->pool->Return(member);
}

PooledObject* ObjectPool::CreateMember() {
    engine::GameObject* clone = engine::Instantiate(template_);
    auto* member = clone->AddComponent<PooledObject>();
    member->pool = this;
    if (mode_ == PoolHideMode::GroupAlpha) member->canvasGroup = clone->GetOrAddComponent<engine::ui::CanvasGroup>();
    members_.emplace_back(member);
    Return(member);
    return member;
}

void ObjectPool::Return(PooledObject* member) {
    if (!member) return;
    engine::GameObject* go = member->GetGameObject();
    go->GetTransform()->SetParent(poolParent_, false);
    if (mode_ == PoolHideMode::Deactivate) {
        go->SetActive(false);
    } else if (member->canvasGroup) {
        member->canvasGroup->alpha = 0;
        member->canvasGroup->interactable = false;
        member->canvasGroup->blocksRaycasts = false;
    }
    member->isInPool = true;
}

void ObjectPool::Show(PooledObject* member) {
    engine::GameObject* go = member->GetGameObject();
    if (mode_ == PoolHideMode::Deactivate) {
        go->SetActive(true);
    } else if (member->canvasGroup) {
        member->canvasGroup->alpha = 1;
        member->canvasGroup->interactable = true;
        member->canvasGroup->blocksRaycasts = true;
    }
    member->isInPool = false;
}

engine::GameObject* ObjectPool::GetObject(bool* isNew) {
    PooledObject* found = nullptr;
    for (const auto& ref : members_)
        if (PooledObject* m = ref.Get(); m && m->isInPool) {
            found = m;
            break;
        }
    const bool created = found == nullptr;
    if (created) found = CreateMember();
    if (isNew) *isNew = created;
    Show(found);
    return found->GetGameObject();
}

engine::GameObject* ObjectPool::GetObject(engine::Transform* parent, bool* isNew) {
    engine::GameObject* go = GetObject(isNew);
    go->GetTransform()->SetParent(parent, false);
    return go;
}

void ObjectPool::ReturnAll() {
    for (const auto& m : members_) Return(m.Get());
}

void ObjectPool::Clear() {
    for (const auto& m : members_) engine::Destroy(m.Get());
    members_.clear();
}
