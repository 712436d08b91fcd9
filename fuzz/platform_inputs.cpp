// Outside input of the platform kit: stored login values we did not write, carrier and advert
// messages, Game Center verification texts and configuration tables. Each gives a record, an
// absent value or a clear error for that input; never a crash, an overrun or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "network/http/HttpClient.h"
#include "platform/account/AppleLogin.h"
#include "platform/account/Defines.h"
#include "platform/online/OnlineModel.h"
#include "platform/pay/QuilletPay.h"

namespace fuzzplatform {

struct Row : OnlineModels::OnlineModel {
    int32_t id = 0;
    std::string name;
    float weight = 0;
    int32_t GetModelKey() const override { return id; }
};
ENGINE_REFLECT(Row, ENGINE_FIELD(id), ENGINE_FIELD(name), ENGINE_FIELD(weight))

}  // namespace fuzzplatform

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    auto dir = std::filesystem::temp_directory_path() / ("fuzz_platform_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::SecretsFolder::SetFolder((dir / "secrets").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    using namespace Vantor::Framework::Account::Core;
    switch (selector % 5) {
        case 0: {  // a stored login value (sealed or the plain older form)
            auto opened = engine::ProtectedStore::Open("UserAuth", text);
            if (opened.form == engine::ProtectedStore::Form::Plain || opened.form == engine::ProtectedStore::Form::Protected)
                (void)Defines::ParseUserInfo(opened.value);
            (void)engine::ProtectedStore::Open("UserAuth", "pv1:" + text);
            break;
        }
        case 1: {  // carrier messages
            auto& carrier = Vantor::Pay::QuilletPay::Instance();
            switch ((selector / 5) % 6) {
                case 0: carrier.VerifyPurchase(text); break;
                case 1: carrier.VerifyUnconsumedPurchase(text); break;
                case 2: carrier.VerifyRestorePurchase(text); break;
                case 3: carrier.PaymentFailure(text); break;
                case 4: carrier.CancelPayment(text); break;
                default: carrier.RefreshPriceText(text); break;
            }
            break;
        }
        case 2: {  // Game Center verification result
            auto& gc = GameCenterVerify::Instance();
            gc.Login([](const Defines::ThirdBindInfo&) {}, [](const std::string&) {});
            gc.GameCenterVerifySuccess(text);
            break;
        }
        case 3: {  // configuration tables
            try {
                OnlineModels::OnlineModelGetter<fuzzplatform::Row>::Parse(text);
            } catch (const std::exception&) {
            }
            break;
        }
        default: {  // account replies' records
            try {
                auto j = Vantor::Framework::Network::Http::Core::ParseJsonBounded(text);
                Defines::BindUserInfo b;
                from_json(j, b);
            } catch (const std::exception&) {
            }
            break;
        }
    }
    return 0;
}
