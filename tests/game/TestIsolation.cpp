// Every game test starts from an idle request sender: a send callback of an earlier test (which
// captured its fixture) must never run in a later one.
#include <gtest/gtest.h>

#include "game/app/RequestSender.h"

namespace {

class RequestSenderIsolation : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions({});
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RequestSenderIsolation);
    return true;
}();

}  // namespace
