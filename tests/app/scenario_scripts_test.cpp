// Every QA scenario under tests/scenarios runs headless on the real scenes and
// must pass, as `mecha --headless --script FILE` would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/ScriptRunner.h"

using namespace mecha;

namespace {

std::vector<std::string> scenarioFiles() {
    std::vector<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(MECHA_SCENARIOS))
        if (e.path().extension() == ".txt") out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

class Scenario : public ::testing::TestWithParam<std::string> {};

TEST_P(Scenario, Passes) {
    Harness h;
    ASSERT_TRUE(h.load(h.engine().buildList().at(0)));
    std::ostringstream out;
    ScriptRunner runner(h, out);
    EXPECT_EQ(runner.runFile(GetParam()), 0) << out.str();
    EXPECT_EQ(runner.failed(), 0);
    EXPECT_GT(runner.passed(), 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, Scenario, ::testing::ValuesIn(scenarioFiles()),
                         [](const auto& info) { return std::filesystem::path(info.param).stem().string(); });

}  // namespace
