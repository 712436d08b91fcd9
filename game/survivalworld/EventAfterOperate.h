#pragma once
// Published after the managers applied an element operation response.
namespace response {
class ElementOperateResp;
}

struct EventAfterOperate {
    const response::ElementOperateResp* Resp = nullptr;
};
