#pragma once
// The red-dot tree: counts addressed by dot-separated paths ("menu.tab.item"). Setting a path's
// own count passes the change to every ancestor path, so a parent shows the sum of its own count
// and everything below it. Views (RedDotNodeUI) and callbacks bound to a path hear its total.
// Counts never go below 0. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Delegate.h"
#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class RedDotNode;

// The dot object and number labels of one red dot; every part may be empty.
class RedDotNodeUI {
public:
    virtual ~RedDotNodeUI() = default;
    engine::Ref<engine::GameObject> RedDotObj;
    engine::Ref<engine::ui::Text> RedDotNumText;
    engine::Ref<engine::ui::RichText> RedDotNumTextPro;

    // Shows the dot exactly when pointNum > 0 and writes the number (also 0) into the labels.
    virtual void UpdateUI(int32_t pointNum);
};

class RedDotNode {
public:
    using OnPointNumChange = engine::Delegate<void(RedDotNode&)>;

    explicit RedDotNode(std::string_view path);

    int32_t DotNum() const { return selfDotNum + childDotNum; }
    int32_t SelfDotNum() const { return selfDotNum; }
    int32_t ChildDotNum() const { return childDotNum; }
    const std::vector<std::string>& PathSplit() const { return pathSplit_; }
    const std::string& Path() const { return path_; }

    // Binds both (replacing earlier ones), then notifies.
    void SetRedDotCallBack(OnPointNumChange callback, std::shared_ptr<RedDotNodeUI> view);
    // Sets (or adds to) the own count, clamped at 0, notifies; returns the change.
    int32_t SetSelfRedDotNum(int32_t rdNum, bool isAdd);
    // Applies a change from below, clamped at 0, notifies.
    void SetChildrenRedPointNum(int32_t rdNumDiff);
    // Sets the bound view to 0 (counts unchanged).
    void Clear();
    void Unbind();

private:
    void NotifyPointNumChange();

    int32_t selfDotNum = 0;
    int32_t childDotNum = 0;
    std::shared_ptr<RedDotNodeUI> nodeUI;
    OnPointNumChange numChangeFunc;
    std::vector<std::string> pathSplit_;
    std::string path_;
};

class RedDotManager {
public:
    using OnPointNumChange = RedDotNode::OnPointNumChange;

    void SetInvoke(std::string_view strNode, int32_t rdNum, bool isAdd = true);
    void SetRedDotNodeCallback(std::string_view strNode, OnPointNumChange callback, std::shared_ptr<RedDotNodeUI> dotNodeUI);
    void RemoveRedDotNodeCallback(std::string_view strNode);
    void ResetData();

    // The node of a path, or null when the path was never used.
    const RedDotNode* Find(std::string_view strNode) const;
    int32_t NodeCount() const { return nodeDict.Count(); }

private:
    std::shared_ptr<RedDotNode> CheckRedDotNode(std::string_view strNode);
    void UpdateParentRdNums(const std::vector<std::string>& pathSplit, int32_t rdNumDiff);

    // Nodes are shared so that one stays alive while a callback it called resets the manager.
    engine::Dictionary<std::string, std::shared_ptr<RedDotNode>> nodeDict;
    std::string key_;   // look-up key buffer
    std::string path_;  // ancestor path buffer
};
