#pragma once
// A world with a manual clock, a temporary persistent folder and the sandbox HTTP server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "sandbox/http/HttpServer.h"
#include "tests/foundation/webimage/Pictures.h"

class WebPictureWorld : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("webimage_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Prefs::ResetShared();
        clock_ = std::make_shared<engine::ManualClock>();
        player_ = std::make_unique<engine::Player>(clock_);
        server_ = std::make_unique<sandbox::HttpServer>();
    }
    void TearDown() override {
        player_.reset();
        server_.reset();
        engine::Prefs::ResetShared();
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dir_);
    }
    std::string Url(const std::string& path) const { return server_->BaseUrl() + path; }
    void Serve(const std::string& path, std::string body, std::string type = "image/png") {
        sandbox::HttpServer::Reply r;
        r.body = std::move(body);
        r.contentType = std::move(type);
        server_->SetReply(path, std::move(r));
    }
    // Ticks `dt` of engine time per frame (with a short real pause for the transfer threads)
    // until `done` or `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, float dt = 0.01f, int maxFrames = 4000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            player_->Tick(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    std::filesystem::path dir_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<sandbox::HttpServer> server_;
};
