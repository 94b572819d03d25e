// What the bot's run of levels 1 to 3 sounds like, captured on the null audio
// device (--audio-capture) and measured as a mastering engineer would: the
// integrated loudness, the true peak, clipped samples and clicks.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <regex>

#include "AudioMeasure.h"
#include "support/RunMecha.h"

namespace mecha::test {
namespace {

TEST(AudioCapture, ABotRunOfLevelsOneToThreeIsLoudEnoughUnclippedAndFreeOfClicks) {
    const std::string wav = std::filesystem::temp_directory_path() / ("mecha-capture-" + std::to_string(getpid()) + ".wav");
    RunResult r = runMecha("--headless --autoplay --levels 1-3 --audio-capture " + wav);
    ASSERT_EQ(r.status, 0) << r.out;
    audiomeasure::Sound s;
    std::string error;
    ASSERT_TRUE(audiomeasure::readWav(wav, s, error)) << error;
    std::filesystem::remove(wav);
    // Exactly a frame's time of sound for every frame the run played.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(, (\d+) frames in )"))) << r.out;
    EXPECT_EQ(s.channels, 2);
    EXPECT_EQ(s.samples.size(), std::stoul(m[1]) * 735 * 2);

    const audiomeasure::Figures f = audiomeasure::measure(s);
    std::cout << audiomeasure::formatFigures(f);
    EXPECT_GE(f.lufs, -16.0);
    EXPECT_LE(f.lufs, -14.0);
    EXPECT_LE(f.truePeakDbtp, -1.0);
    EXPECT_EQ(f.clipped, 0);
    EXPECT_EQ(f.clicks, 0);
}

TEST(AudioCapture, AnUnwritableCaptureStopsTheRunWithItsReason) {
    RunResult r = runMecha("--headless --frames 1 --audio-capture /nonexistent-dir/x.wav");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("--audio-capture: cannot write \"/nonexistent-dir/x.wav\""), std::string::npos) << r.out;
}

}  // namespace
}  // namespace mecha::test
