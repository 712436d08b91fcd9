/*
 * Keeps counts on nodes found or created by dot-separated path and carries every effective change
 * up to the ancestors. SetInvoke drives this: CheckRedDotNode supplies the node, SetSelfRedDotNum
 * returns the difference left after clamping, and UpdateParentRdNums applies it to each parent
 * path. Bound views and callbacks run in the middle of that walk and may call back into the
 * manager, so a node is held by a shared pointer while it notifies.
 */
#include "foundation/kit/RedDotManager.h"

#include <algorithm>

#include "foundation/kit/EngineKit.h"

void RedDotNodeUI::UpdateUI(int32_t pointNum) {
    if (auto* obj = RedDotObj.Get()) EngineKit::SetActiveVirtual(obj, pointNum > 0);
    if (auto* text = RedDotNumText.Get()) text->text = std::to_string(pointNum);
    if (auto* pro = RedDotNumTextPro.Get()) pro->text = std::to_string(pointNum);
}

RedDotNode::RedDotNode(std::string_view path) : path_(path) {
    pathSplit_.reserve(size_t(std::count(path.begin(), path.end(), '.')) + 1);
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        // Empty segments are kept: "a..b" gives three parts, and an empty path gives one empty
        // part.
        pathSplit_.emplace_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

void RedDotNode::SetRedDotCallBack(OnPointNumChange callback, std::shared_ptr<RedDotNodeUI> view) {
    numChangeFunc = std::move(callback);
    nodeUI = std::move(view);
    NotifyPointNumChange();
}

int32_t RedDotNode::SetSelfRedDotNum(int32_t rdNum, bool isAdd) {
    const int32_t old = selfDotNum;
    const int64_t next = isAdd ? int64_t{old} + rdNum : int64_t{rdNum};
    // The sum is formed in 64 bits and clamped before the difference is taken. With an own count
    // of 2, adding -5 ends at 0 and returns -2, so the ancestors drop by 2 and not by 5.
    selfDotNum = static_cast<int32_t>(std::clamp<int64_t>(next, 0, INT32_MAX));
    NotifyPointNumChange();
    return selfDotNum - old;
}

void RedDotNode::SetChildrenRedPointNum(int32_t rdNumDiff) {
    childDotNum = static_cast<int32_t>(std::clamp<int64_t>(int64_t{childDotNum} + rdNumDiff, 0, INT32_MAX));
    NotifyPointNumChange();
}

void RedDotNode::Clear() {
    if (nodeUI) nodeUI->UpdateUI(0);
}

void RedDotNode::Unbind() {
    numChangeFunc = nullptr;
    nodeUI.reset();
}

void RedDotNode::NotifyPointNumChange() {
    // The view and the callback are copied to locals first, because either may unbind or rebind
    // this node while it runs.
    if (auto view = nodeUI) view->UpdateUI(DotNum());
    if (numChangeFunc) {
        OnPointNumChange cb = numChangeFunc;
        cb(*this);
    }
}

std::shared_ptr<RedDotNode> RedDotManager::CheckRedDotNode(std::string_view strNode) {
    key_.assign(strNode);
    if (auto* found = nodeDict.Find(key_)) return *found;
    auto node = std::make_shared<RedDotNode>(strNode);
    nodeDict.Add(key_, node);
    return node;
}

void RedDotManager::SetInvoke(std::string_view strNode, int32_t rdNum, bool isAdd) {
    std::shared_ptr<RedDotNode> node = CheckRedDotNode(strNode);
    const int32_t diff = node->SetSelfRedDotNum(rdNum, isAdd);
    // Setting the value a node already has still notifies that node, but leaves its ancestors
    // alone.
    if (diff != 0) UpdateParentRdNums(node->PathSplit(), diff);
}

void RedDotManager::UpdateParentRdNums(const std::vector<std::string>& pathSplit, int32_t rdNumDiff) {
    // Nearest parent first, the top-level path last.
    for (size_t n = pathSplit.size(); n-- > 1;) {
        // For "menu.tab.item" this builds "menu.tab" and then "menu"; a path without dots has no
        // ancestors. The buffer is rebuilt from the segments on every pass, so a nested call that
        // overwrites it does no harm.
        path_.clear();
        for (size_t i = 0; i < n; ++i) {
            if (i) path_.push_back('.');
            path_.append(pathSplit[i]);
        }
        CheckRedDotNode(path_)->SetChildrenRedPointNum(rdNumDiff);
    }
}

void RedDotManager::SetRedDotNodeCallback(std::string_view strNode, OnPointNumChange callback,
                                          std::shared_ptr<RedDotNodeUI> dotNodeUI) {
    CheckRedDotNode(strNode)->SetRedDotCallBack(std::move(callback), std::move(dotNodeUI));
}

void RedDotManager::RemoveRedDotNodeCallback(std::string_view strNode) {
    // Looks up without creating: an unknown path stays unknown, and a known node keeps its counts.
    if (auto* found = nodeDict.Find(std::string(strNode))) (*found)->Unbind();
}

void RedDotManager::ResetData() {
    std::vector<std::shared_ptr<RedDotNode>> nodes;
    // Iterates over a copy, since a view's UpdateUI is virtual and could change the dictionary.
    // Bindings go away with the nodes and must be set again after a reset.
    for (auto& entry : nodeDict) nodes.push_back(entry.second);
    for (auto& n : nodes) n->Clear();
    nodeDict.Clear();
}

const RedDotNode* RedDotManager::Find(std::string_view strNode) const {
    auto* found = nodeDict.Find(std::string(strNode));
    return found ? found->get() : nullptr;
}
