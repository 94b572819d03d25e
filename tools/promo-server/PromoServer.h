#pragma once
// A local cross-promotion server for play and tests: the feed, the alternate
// feed and generated banner, icon and full-screen pictures, bound to 127.0.0.1
// only. A first path segment naming a misbehaviour makes everything under it
// misbehave, and the feed served under it points its pictures there too:
//
//   /games/getjson               the sample feed (three games and our own entry)
//   /things/bJK7.json            the alternate feed (icons and links)
//   /getIp                       the publisher's IP-location reply, naming options.city
//   /img/{banner,icon,full}/N.png   generated pictures of game N
//   /slow/...       a byte a second
//   /trickle/...    4 KiB every 10 ms (many downloads that take a while)
//   /huge/...       an endless body
//   /reset/...      the connection is cut halfway through the body
//   /error/...      500 Internal Server Error      /missing/...  404 Not Found
//   /wrongtype/...  an HTML page with text/html instead of the document
//   /malformed/...  feeds cut off mid-document
//   /deep/...       feeds whose "games" nest 100000 arrays deep
//   /wrongkind/...  feeds whose values have the wrong kind ("games" an object)
//   /giant/...      pictures whose header claims 100000 x 100000 pixels
//   /ownonly/...    a feed that lists only our own game
//   /many/...       a feed just under its 1 MiB cap listing kManyGames games,
//                   each with its own addresses of large (768 x 768) pictures
//   /images-MODE/...  a normal feed whose pictures are served under /MODE/
//   /moved/PATH     302 to /PATH;   /to-file   302 to a file:// address
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace mecha::promo {

struct ServerOptions {
    std::string ownPackage = "com.mechacity.robot";  // the game's own entry in the feed
    int games = 3;                                   // other games listed [1, 100]
    std::string city = "北京市";                      // the city /getIp locates the player in
};

class PromoServer {
public:
    explicit PromoServer(ServerOptions options = {});
    ~PromoServer();
    PromoServer(const PromoServer&) = delete;
    PromoServer& operator=(const PromoServer&) = delete;

    // Binds 127.0.0.1 at `port` (0: any free one) and serves on a thread of its
    // own. False when the port cannot be bound.
    bool start(int port = 0);
    // Ends every response in progress (slow and endless ones too) and joins.
    void stop();
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Requests received whose path is exactly `path`.
    int hits(const std::string& path) const;
    int totalHits() const;

    // The documents as served at the top level (no misbehaviour).
    std::string feed(const std::string& base) const;
    std::string alternateFeed(const std::string& base) const;
    static std::string gameName(int i);
    static std::string packageName(int i);
    static std::string storeLink(int i);
    static constexpr int kManyGames = 4000;
    // The /many/ feed as served (base: the server's address and "/many").
    std::string manyFeed(const std::string& base) const;

private:
    void route();
    ServerOptions options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, int> hits_;
    int total_ = 0;
    // Pictures made once at construction: banner, icon, full of each game.
    std::vector<std::string> banners_, icons_, fulls_;
    // The large pictures of /many/, made at its first picture request.
    mutable std::vector<std::string> large_;
};

// A PNG of an RGBA picture, rows top to bottom.
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace mecha::promo
