// Downloads over TLS against a local server with a certificate made here and
// now: the system's trusted authorities do not know it, so the transfer is
// refused with the error the feed components log; named as the trusted bundle
// (the seam the Android build uses for its own bundle) it is accepted.
// Its own program: the TLS server is cpp-httplib built with OpenSSL, which
// must not meet the plain build of the same header in one binary.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT  // Debian's cpp-httplib.pc defines it already
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#include <httplib.h>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "platform/inbox/Inbox.h"
#include "platform/net/Http.h"
#include "platform/scene/Engine.h"

using namespace mecha;
namespace fs = std::filesystem;

namespace {

// A self-signed certificate for "localhost" and 127.0.0.1, and its key, as PEM files.
struct Certificate {
    std::string certFile, keyFile;
};

Certificate makeCertificate(const fs::path& dir, const std::string& name) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* x = X509_new();
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), long(std::hash<std::string>{}(name) & 0x7fffffff));
    X509_gmtime_adj(X509_getm_notBefore(x), -60);
    X509_gmtime_adj(X509_getm_notAfter(x), 3600);
    X509_set_pubkey(x, key);
    X509_NAME* subject = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(subject, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name.c_str()), -1, -1, 0);
    X509_set_issuer_name(x, subject);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* e = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        X509_add_ext(x, e, -1);
        X509_EXTENSION_free(e);
    }
    X509_sign(x, key, EVP_sha256());
    Certificate c{(dir / (name + ".crt")).string(), (dir / (name + ".key")).string()};
    FILE* f = std::fopen(c.certFile.c_str(), "w");
    PEM_write_X509(f, x);
    std::fclose(f);
    f = std::fopen(c.keyFile.c_str(), "w");
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    X509_free(x);
    EVP_PKEY_free(key);
    return c;
}

struct TlsServer {
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
    explicit TlsServer(const Certificate& c) : server(c.certFile.c_str(), c.keyFile.c_str()) {
        server.Get("/games/getjson", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(R"({"title":"secure","games":[]})", "application/json");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (port > 0 && !server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TlsServer() {
        server.stop();
        thread.join();
    }
    std::string url() const { return "https://localhost:" + std::to_string(port) + "/games/getjson"; }
};

struct TlsTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("mecha-tls-" + std::to_string(::getpid()));
    Certificate served, other;
    void SetUp() override {
        fs::create_directories(dir);
        served = makeCertificate(dir, "served");
        other = makeCertificate(dir, "other");
    }
    void TearDown() override { fs::remove_all(dir); }

    // One text download with these trusted authorities, delivered as in a frame.
    net::Response fetch(const std::string& url, const std::string& caBundle) {
        Engine engine(dir.string());
        Inbox inbox;
        net::HttpOptions options;
        options.caBundle = caBundle;
        net::Http http(engine, inbox, options);
        net::TextRequest r = http.getText(url);
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!r.done() && std::chrono::steady_clock::now() < end) {
            inbox.drain();
            http.deliver();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(r.done()) << url;
        return r.done() ? r.result() : net::Response{};
    }
};

TEST_F(TlsTest, ACertificateNoTrustedAuthorityVouchesForIsRefused) {
    ASSERT_TRUE(httplib::SSLServer(served.certFile.c_str(), served.keyFile.c_str()).is_valid());
    TlsServer server(served);
    ASSERT_GT(server.port, 0);
    struct Case {
        const char* name;
        std::string bundle;
    };
    for (const Case& c : {Case{"the system's authorities", ""}, Case{"another certificate as the bundle", other.certFile}}) {
        net::Response r = fetch(server.url(), c.bundle);
        EXPECT_FALSE(r.ok()) << c.name;
        EXPECT_EQ(r.status, 0) << c.name;  // no answer: the handshake never finished
        EXPECT_TRUE(r.body.empty()) << c.name;
        // What the feed components log: "ERROR: " and this text.
        EXPECT_NE(r.error.find("certificate"), std::string::npos) << c.name << ": " << r.error;
    }
}

TEST_F(TlsTest, ACertificateTheNamedBundleTrustsIsAccepted) {
    TlsServer server(served);
    net::Response r = fetch(server.url(), served.certFile);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"title":"secure","games":[]})");
}

}  // namespace
