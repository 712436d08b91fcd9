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
    // Ticks 0.01 s of engine time per frame until `done` (at most 4000 frames), never letting the
    // engine clock run more than twice as fast as the real one: a time-out on the engine clock
    // (10 s) then leaves the transfer threads at least 5 s of real time, however loaded the
    // machine is.
    bool RunUntil(const std::function<bool()>& done) { return Run(done, 0.01f, 4000, true); }
    // Ticks `dt` per frame with a short real pause for the transfer threads: the engine clock may
    // run far ahead of the real one (the time-out tests).
    bool RunUntil(const std::function<bool()>& done, float dt, int maxFrames = 4000) {
        return Run(done, dt, maxFrames, false);
    }
    bool Run(const std::function<bool()>& done, float dt, int maxFrames, bool paced) {
        const auto start = std::chrono::steady_clock::now();
        double ticked = 0;
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            player_->Tick(dt);
            ticked += dt;
            if (paced)
                std::this_thread::sleep_until(start + std::chrono::duration<double>(ticked / 2));
            else
                std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return done();
    }

    std::filesystem::path dir_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<sandbox::HttpServer> server_;
};
