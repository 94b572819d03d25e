// The bundle the phone's package carries (android/app/build.gradle,
// packAssets): everything under assets/ and the CA bundle. It must stay
// within 10 MiB raw, whatever the city, its people and its effects add;
// scripts/size-and-start prints the same figure, and the deflated one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace mecha::test {
namespace {

TEST(AssetBundle, StaysWithinTenMiBRaw) {
    namespace fs = std::filesystem;
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(MECHA_ASSET_DIR))
        if (e.is_regular_file()) bytes += e.file_size();
    ASSERT_GT(bytes, 0u);
    std::error_code ec;
    const std::uintmax_t ca = fs::file_size("/etc/ssl/certs/ca-certificates.crt", ec);
    if (!ec) bytes += ca;
    const double mib = double(bytes) / (1024.0 * 1024.0);
    std::printf("asset bundle: %.2f MiB raw\n", mib);
    EXPECT_LE(mib, 10.0);
}

}  // namespace
}  // namespace mecha::test
