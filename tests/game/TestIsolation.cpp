// Every game test starts from an idle request sender and without save handlers: a send callback
// or a save handler of an earlier test (which captured its fixture) must never run in a later one.
#include <gtest/gtest.h>

#include "game/app/LocalStorage.h"
#include "game/app/RequestSender.h"

namespace {

class ProcessWideIsolation : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        RequestSender::Instance().Reset();
        RequestSender::Instance().SetOptions({});
        LocalUserDataStore::ClearHandlers();
    }
};

const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessWideIsolation);
    return true;
}();

}  // namespace
