#pragma once
// Cross-promotion scenarios: a local promotion server on a free loopback port
// for the whole test, the game pointed at it as --promo-server and
// --json-host would, and waits in real time (downloads arrive on their own
// thread, whatever the frame clock says).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "PromoServer.h"
#include "app/Harness.h"
#include "crosspromo/Promo.h"
#include "platform/log/Log.h"
#include "platform/net/Http.h"

namespace mecha::test {

struct PromoFixture : ::testing::Test {
    std::unique_ptr<promo::PromoServer> server;
    std::unique_ptr<Harness> h;

    void SetUp() override { startServer({}); }
    void TearDown() override {
        h.reset();
        server.reset();
        crosspromo::HostOverrides::promoServer = "";
        crosspromo::HostOverrides::jsonHost = "";
        net::setNetworkReachableForTests(-1);
    }

    void startServer(promo::ServerOptions options) {
        h.reset();
        server = std::make_unique<promo::PromoServer>(options);
        ASSERT_TRUE(server->start());
        freshRun();
    }
    // A new run of the game against the same server (drawn into a hidden
    // window with `window`, for pictures).
    void freshRun(bool window = false) {
        h.reset();
        h = std::make_unique<Harness>(defaultAssetDir(), false, window);
        logcapture::clear();
        pointAt("");
        net::Limits l;
        l.lowSpeedSeconds = 2;  // the slow server gives up in seconds, not the game's ten
        h->http().setLimits(l);
    }
    // The game asks the server under this path prefix ("" or "/error" ...).
    void pointAt(const std::string& prefix) {
        crosspromo::HostOverrides::promoServer = server->url() + prefix;
        crosspromo::HostOverrides::jsonHost = server->url() + prefix;
    }

    // Runs frames until the condition holds, giving up once `seconds` have
    // passed both in real time (the server's answers) and in game time (the
    // waits between requests): a slow software-drawn window on a loaded machine
    // runs few frames a second, and must not run out of game time first.
    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        double gameTime = 0;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end && gameTime > seconds) return false;
            h->frames(1);
            gameTime += Harness::kFrameTime;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames for this much time, real and game time alike.
    void runFor(double seconds) {
        runUntil([] { return false; }, seconds);
    }

    bool active(const std::string& path) const {
        SceneObject* o = h->find(path);
        return o && o->activeInHierarchy();
    }
    static int logCount(const std::string& text) {
        int n = 0;
        for (auto& l : logcapture::lines()) n += l.text == text;
        return n;
    }
    static bool logged(const std::string& fragment) { return logcapture::contains(fragment); }
};

}  // namespace mecha::test
