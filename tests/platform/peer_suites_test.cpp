// The decoders against public test suites kept outside the project, in the
// workspace's shared/peer-suites folder (found by walking up from the source
// folder, or named by MECHA_PEER_SUITES). A clone without them skips these
// tests and says why. What each suite should give is in that folder's README.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <png.h>

#include "platform/image/Bitmap.h"
#include "platform/json/Json.h"
#include "platform/ui/TextLayout.h"

namespace mecha {
namespace {

namespace fs = std::filesystem;

fs::path peerSuites() {
    if (const char* env = std::getenv("MECHA_PEER_SUITES"); env && *env) return env;
    std::error_code ec;
    for (fs::path p = fs::absolute(MECHA_SOURCE_DIR, ec); !p.empty(); p = p.parent_path()) {
        if (fs::exists(p / "shared/peer-suites/README.md", ec)) return p / "shared/peer-suites";
        if (p == p.parent_path()) break;
    }
    return {};
}

#define NEED_SUITE(dir, sub)                                                                          \
    const fs::path dir = peerSuites().empty() ? fs::path() : peerSuites() / sub;                     \
    if (dir.empty() || !fs::is_directory(dir))                                                        \
        GTEST_SKIP() << "no peer suite " sub " (looked for shared/peer-suites above " MECHA_SOURCE_DIR \
                        " and in MECHA_PEER_SUITES)"

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& ext, bool recursive = false) {
    std::vector<fs::path> out;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    };
    if (recursive) for (auto& e : fs::recursive_directory_iterator(dir)) take(e);
    else for (auto& e : fs::directory_iterator(dir)) take(e);
    std::sort(out.begin(), out.end());
    return out;
}

// libpng's low-level reader with the plainest transforms: the reference pixels.
bool referencePng(const fs::path& path, Bitmap& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_GRAY_TO_RGB, nullptr);
    const int w = int(png_get_image_width(png, info)), h = int(png_get_image_height(png, info));
    const int channels = png_get_channels(png, info);
    png_bytepp rows = png_get_rows(png, info);
    out = Bitmap(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) out.at(x, y)[c] = c < channels ? rows[y][x * channels + c] : 255;
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return true;
}

int maxDifference(const Bitmap& a, const Bitmap& b) {
    int d = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) d = std::max(d, std::abs(a.rgba[i] - b.rgba[i]));
    return d;
}

TEST(PeerSuites, PngSuite) {
    NEED_SUITE(dir, "pngsuite");
    int valid = 0, refused = 0;
    for (const fs::path& path : filesIn(dir, ".png")) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = readAll(path);
        Bitmap out;
        std::string error;
        const bool ok = decodeImage(bytes.data(), bytes.size(), out, error);
        if (name[0] == 'x') {  // PngSuite's corrupt files
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            ++refused;
            continue;
        }
        ASSERT_TRUE(ok) << error;
        ++valid;
        // The size the header states, read straight from its bytes.
        ASSERT_GE(bytes.size(), 24u);
        auto be32 = [&](size_t at) { return int(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]); };
        EXPECT_EQ(out.width, be32(16));
        EXPECT_EQ(out.height, be32(20));
        Bitmap ref;
        ASSERT_TRUE(referencePng(path, ref));
        EXPECT_LE(maxDifference(out, ref), 1);  // rounding 16 bits to 8 may differ by one
        // An interlaced image has the pixels of its non-interlaced twin.
        if (name.size() > 3 && name[3] == 'i') {
            std::string twin = name;
            twin[3] = 'n';
            if (fs::exists(dir / twin)) {
                std::vector<uint8_t> tb = readAll(dir / twin);
                Bitmap t;
                ASSERT_TRUE(decodeImage(tb.data(), tb.size(), t, error)) << error;
                EXPECT_EQ(maxDifference(out, t), 0) << "differs from " << twin;
            }
        }
    }
    EXPECT_GE(valid, 150);
    EXPECT_EQ(refused, 14);
}

Bitmap readPpm(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    in.get();
    Bitmap b(w, h);
    for (int i = 0; i < w * h; ++i) {
        char rgb[3];
        in.read(rgb, 3);
        for (int c = 0; c < 3; ++c) b.rgba[size_t(i) * 4 + c] = uint8_t(rgb[c]);
        b.rgba[size_t(i) * 4 + 3] = 255;
    }
    return b;
}

TEST(PeerSuites, LibjpegTurboImages) {
    NEED_SUITE(dir, "libjpeg-turbo");
    std::map<std::string, Bitmap> decoded;
    for (const fs::path& path : filesIn(dir, ".jpg", true)) {
        const std::string name = fs::relative(path, dir).string();
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = readAll(path);
        Bitmap out;
        std::string error;
        const bool twelveBit = name.find("12") != std::string::npos;
        if (decodeImage(bytes.data(), bytes.size(), out, error)) {
            EXPECT_FALSE(twelveBit);
            EXPECT_FALSE(out.empty());
            decoded[name] = std::move(out);
        } else {
            // These files are all well formed: whatever is refused is unsupported, not damaged.
            EXPECT_EQ(error.rfind("unsupported JPEG: ", 0), 0u) << error;
            if (twelveBit) {
                EXPECT_NE(error.find("12-bit"), std::string::npos) << error;
            }
        }
    }
    ASSERT_TRUE(decoded.count("testorig.jpg"));
    // IJG's reference decode of the test image, baseline and progressive, with
    // the same integer DCT: equal to the last bit.
    const Bitmap ijg = readPpm(dir / "history/testimg-v6b.ppm");
    for (const char* name : {"testorig.jpg", "history/testprog.jpg"}) {
        ASSERT_TRUE(decoded.count(name)) << name;
        EXPECT_EQ(maxDifference(decoded[name], ijg), 0) << name;
    }
    // CMYK decodes to about the colours it was made from.
    ASSERT_TRUE(decoded.count("generated/testorig-cmyk.jpg"));
    const Bitmap& cmyk = decoded["generated/testorig-cmyk.jpg"];
    const Bitmap& rgb = decoded["testorig.jpg"];
    ASSERT_EQ(cmyk.width, rgb.width);
    ASSERT_EQ(cmyk.height, rgb.height);
    double sum = 0;
    for (size_t i = 0; i < rgb.rgba.size(); ++i) sum += std::abs(cmyk.rgba[i] - rgb.rgba[i]);
    EXPECT_LT(sum / double(rgb.rgba.size()), 4.0);
}

TEST(PeerSuites, JsonTestSuite) {
    NEED_SUITE(dir, "JSONTestSuite/test_parsing");
    int yes = 0, no = 0;
    for (const fs::path& path : filesIn(dir, ".json")) {
        const std::string name = path.filename().string();
        std::vector<uint8_t> bytes = readAll(path);
        JsonResult r = parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        if (name[0] == 'y') {
            EXPECT_TRUE(r.ok()) << name << ": " << r.error;
            ++yes;
        } else if (name[0] == 'n') {
            EXPECT_FALSE(r.ok()) << name << " was accepted";
            ++no;
        }  // i_: either, as long as nothing crashes
    }
    EXPECT_GE(yes, 90);
    EXPECT_GE(no, 180);
}

TEST(PeerSuites, Utf8StressTest) {
    NEED_SUITE(dir, "utf8");
    std::vector<uint8_t> bytes = readAll(dir / "UTF-8-test.txt");
    ASSERT_EQ(bytes.size(), 22835u) << "not the 2015-08-28 file";
    std::vector<uint32_t> cps = ui::decodeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // One U+FFFD per maximal subpart (378 of them, and the one U+FFFD the file
    // holds as a character), counted with Python's decoder, which follows the
    // same practice.
    EXPECT_EQ(std::count(cps.begin(), cps.end(), 0xFFFDu), 379);
    EXPECT_EQ(cps.size(), 22645u);
}

}  // namespace
}  // namespace mecha
