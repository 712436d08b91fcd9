// A player's client in its own process for the killed-client tests: the real game connection,
// shop, draws and payment kit against the sandbox servers of the test process, with its own data
// folder (stored login, receipt journal, the store's ledger), driven line by line on stdin; each
// command answers one line on stdout. A second run on the same folder is the same player's client
// started again.
//   shop_client <game ws url> <shop ws url> <token> <user id> <data folder>
// Commands: "login", "wait <event> <count>", "pump <seconds>", "buy <goods id>",
// "draw <draw id>", "pay <goods id>", "state" (the bag, the coin goods' purchases left, rewards
// presented, money purchases verified, requests waiting, the draws' animals: count, sum of ids),
// "quit".
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>

#include "data/configurator/ConfigLoader.h"
#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/net/Reachability.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/platform/StoreCarrier.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemStorageSet.h"
#include "game/items/ui/RewardPresenter.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/app/ConfigTables.h"
#include "game/app/PaymentExecutor.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/GameSettings.h"
#include "game/activities/ActivityEvents.h"
#include "game/shop/ui/ShopDialogs.h"
#include "model/DrawArena.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "model/UserData.h"
#include "network/kcp/ThreadMediator.h"
#include "network/ws/ConnClient.h"
#include "platform/account/LoginHelper.h"
#include "platform/pay/PaymentHandler.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "ui/dialogs/DialogUtil.h"

namespace fs = std::filesystem;
using Vantor::Framework::Account::Core::LoginHelper;
using LoginUserInfo = Vantor::Framework::Account::Core::Defines::LoginUserInfo;
using Vantor::Framework::Network::Ws::ConnClient;
using Vantor::Framework::Network::Ws::ConnConfig;

namespace {

// The fixture's items and its draw rule (as the sandbox's shop numbers them).
constexpr int32_t kItems[] = {101, 3601, 701, 501};
constexpr int32_t kDrawShowRule = 11;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return 2;
    const std::string gameUrl = argv[1], shopUrl = argv[2], token = argv[3], dir = argv[5];
    const int32_t userId = std::stoi(argv[4]);
    engine::Log::SetConsole(false);
    fs::create_directories(dir);
    engine::Paths::SetPersistentDataPath(dir);
    engine::SecretsFolder::SetFolder((fs::path(dir) / "secrets").string());
    Vantor::Pay::PaymentHandler::SetJournalPath((fs::path(dir) / "receipts").string());
    engine::StoreCarrier::Install((fs::path(dir) / "ledger").string());

    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ThreadMediator::Setup();
    ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
    GameData::Reset();
    ConfigTables::Reset();
    ConfigTables::Res = std::make_shared<::Core::Model::WorldV2::Resource::ResCfgBundle>();
    ItemStorageSet::Player().Base = std::make_shared<::Core::Model::Base::BaseData>();
    EventBus bus;
    ActivityEvents::SetBus(&bus);
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    DialogUtil::SetActiveScene("Home");
    engine::Template::Register("Dialog/ShopConfirmDialog", [](engine::GameObject& r) { r.AddComponent<ShopConfirmDialog>(); });
    auto drawConfig = std::make_shared<::Core::Model::DrawCard::DrawCardInfoBundle>();
    auto rule = std::make_shared<::Core::Model::DrawCard::DrawShowCfg>();
    rule->drawType = int32_t(DrawType::Rare);
    drawConfig->drawShowCfg.Set(kDrawShowRule, rule);
    ClawMachine::SetDrawConfig(drawConfig);

    int presented = 0, verified = 0;
    size_t animals = 0;
    RewardPresenter::SetPresenter([&](const std::vector<public_::Item>&, const std::vector<response::AnimalInfo>& got,
                                      const std::string&) {
        ++presented;
        animals += got.size();
    });
    EventHandler<PurchaseVerifiedEvent> onVerified([&](const PurchaseVerifiedEvent&) { ++verified; });
    bus.Subscribe(onVerified);

    // The game connection, wired as the game wires it.
    GameSettingsConfig settings = GameSettings::Config();
    settings.UrlWs = gameUrl;
    GameSettings::Override(settings);
    auto login = std::make_shared<LoginUserInfo>();
    login->userId = userId;
    login->token = token;
    LoginHelper::SaveUserInfo(login);
    TimeKit::SetupServerTimeGetter([] { return ServerClock::Now(); });
    auto& channel = GameChannel::Instance();
    auto& router = GameMessageRouter::Instance();
    auto& sender = RequestSender::Instance();
    std::map<std::string, int> pushes;
    std::vector<int64_t> drawn;  // the animals of the draws' results, by id
    router.Init();
    channel.onPush = [&](const ws_proto::GeneralMsgData& m) {
        router.OnMessage(m);
        ++pushes[m.event()];
        response::AnimalInfoResp resp;
        if (m.event() == "game.claw.random.rare.animal.reward" && resp.ParseFromString(m.data()))
            for (const auto& a : resp.animalinfo()) drawn.push_back(a.id());
    };
    channel.onResponse = [&](const ws_proto::Resp& r) { sender.OnResponse(r); };
    MessageSendOptions options;
    options.OnSend = [&](const std::string& bytes) { channel.Send(bytes).Forget(); };
    sender.SetOptions(options);

    // The payment service's connection; the kit verifies its journal and the store's unconsumed
    // purchases again at Setup.
    auto config = std::make_shared<ConnConfig>();
    config->URL = shopUrl;
    config->AppId = "app";
    config->BasicInfo = "dev=1";
    std::shared_ptr<Game::Classes3::PaymentExecutor> executor;
    auto shop = ConnClient::Conn(
        config,
        [&](const std::string& bytes) {
            ws_proto::Resp resp;
            if (resp.ParseFromString(bytes) && resp.has_pushdata() && executor)
                executor->OnPush(resp.pushdata().event(), resp.pushdata().errcode(), resp.pushdata().data());
        },
        [] {}, [](int) {}, [](const std::string&) {});

    auto frame = [&] {
        player.Tick(0.02f);
        channel.DispatchMessageQueue();
        shop->DispatchMessageQueue();
        engine::NativeMessages::Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    auto pumpUntil = [&](const std::function<bool()>& done, double seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
        }
        return true;
    };
    auto goods = [](int32_t id) { return ShopGoodsSync::GetData().ViewModelDict.At(id); };

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        std::string answer = "ok";
        if (command == "login") {
            if (!pumpUntil([&] { return shop->State() == Vantor::Framework::Network::Ws::ConnStates::Open; }, 10)) {
                answer = "no shop connection";
            } else {
                Game::Classes3::PaymentDialogs dialogs;
                executor = std::make_shared<Game::Classes3::PaymentExecutor>([&](const std::string& b) { shop->Send(b); }, dialogs);
                executor->onPurchaseDone = [](int32_t goodsId) { ShopHelper::OnPurchaseVerified(goodsId); };
                Vantor::Pay::PaymentHandler::Setup(executor);
                channel.Connect(login);
                if (!pumpUntil([&] { return pushes["UserDataSyncAll"] > 0; }, 10)) answer = "no login";
                ItemStorageSet::Player().Base = GameData::User().baseData;
            }
        } else if (command == "wait") {
            std::string event;
            int count = 0;
            in >> event >> count;
            if (!pumpUntil([&] { return pushes[event] >= count; }, 10)) answer = "timeout " + std::to_string(pushes[event]);
        } else if (command == "pump") {
            double seconds = 0;
            in >> seconds;
            for (int i = 0, n = int(seconds / 0.02 + 0.5); i < n; ++i) frame();
        } else if (command == "buy" || command == "pay") {
            int32_t id = 0;
            in >> id;
            auto g = goods(id);
            if (!g) {
                answer = "no goods " + std::to_string(id);
            } else if (command == "buy") {
                ShopHelper::ConfirmPurchase(g);
                answer = "queued " + std::to_string(sender.QueueLength());
            } else {
                const int32_t before = engine::StoreCarrier::PurchasesMade();
                ShopHelper::OnGoodsClick(g, "");
                if (!pumpUntil([&] { return engine::StoreCarrier::PurchasesMade() > before; }, 10)) answer = "no store purchase";
            }
        } else if (command == "draw") {
            int32_t id = 0;
            in >> id;
            ClawMachine::RequestRandomReward(id);
            answer = "queued " + std::to_string(sender.QueueLength());
        } else if (command == "state") {
            std::ostringstream out;
            out << "bag";
            for (int32_t key : kItems) out << ' ' << key << '=' << ItemStorageAccess::GetCount(key);
            auto g = goods(1001);
            out << " buyleft " << (g ? g->BuyLeft : -1) << " presented " << presented << " animals " << animals
                << " verified " << verified << " queue " << sender.QueueLength() << " drawn " << drawn.size() << " drawnids "
                << std::accumulate(drawn.begin(), drawn.end(), int64_t(0));
            answer = out.str();
        } else if (command == "quit") {
            std::cout << "bye" << std::endl;
            break;
        } else {
            answer = "unknown command";
        }
        std::cout << answer << std::endl;
    }
    channel.Close();
    Vantor::Pay::PaymentHandler::Reset();
    engine::StoreCarrier::Uninstall();
    return 0;
}
