#pragma once
// The contract between a rank dialog and its list, over a row type and an init type.
#include <functional>
#include <vector>

template <class TRow, class TInit>
class IRankListView {
public:
    virtual ~IRankListView() = default;
    virtual void Setup() = 0;
    virtual void Show(const TInit& init) = 0;
    virtual void Release() = 0;
    virtual void OnNetworkState(bool reachable) = 0;
    virtual void Clear() = 0;
    virtual void Append(const std::vector<TRow>& rows) = 0;
    // `onDone` runs when the scroll is over.
    virtual void ScrollToIndex(int index, std::function<void()> onDone) = 0;
    virtual const TRow* GetItem(int index) const = 0;
    virtual int Count() const = 0;
    virtual const TInit& Init() const = 0;
};
