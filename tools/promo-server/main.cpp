// promo-server: serves the cross-promotion feed, the alternate feed and their
// pictures on 127.0.0.1, for playing the game against it and for tests.
//   promo-server [--port N] [--games N] [--own-package NAME] [--city 深圳市]
// then: ./build/mecha --promo-server http://127.0.0.1:N --json-host http://127.0.0.1:N
//       (and --ip-host http://127.0.0.1:N for the publisher's IP-location lookup)
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "PromoServer.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    mecha::promo::ServerOptions options;
    int port = 8765;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--port") port = std::atoi(next().c_str());
        else if (a == "--games") options.games = std::atoi(next().c_str());
        else if (a == "--own-package") options.ownPackage = next();
        else if (a == "--city") options.city = next();
        else {
            std::cerr << "usage: promo-server [--port N (0: any free port)] [--games N] [--own-package NAME] [--city NAME]\n";
            return 2;
        }
    }
    mecha::promo::PromoServer server(options);
    if (port < 0 || port > 65535 || !server.start(port)) {
        std::cerr << "promo-server: cannot listen on 127.0.0.1:" << port << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "promo-server: serving on " << server.url() << " (Ctrl-C stops)\n"
              << "  feed:      " << server.url() << "/games/getjson\n"
              << "  alternate: " << server.url() << "/things/bJK7.json\n"
              << "  misbehave: prefix a path with /slow /trickle /huge /reset /error /missing /wrongtype\n"
              << "             /malformed /deep /wrongkind /giant /ownonly or /images-MODE\n"
              << "  play:      ./build/mecha --promo-server " << server.url() << " --json-host " << server.url() << "\n"
              << std::flush;
    while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.stop();
    return 0;
}
