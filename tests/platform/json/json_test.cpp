// The shared JSON reader: what it refuses, and that it says where.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/Json.h"

namespace mecha {
namespace {

using namespace std::string_literals;

struct Refusal {
    const char* name;
    std::string text;
    const char* where;  // expected at the start of the message
    const char* what;   // expected somewhere in it
};

class JsonRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(JsonRefuses, WithWhereAndWhy) {
    const Refusal& c = GetParam();
    JsonResult r = parseJson(c.text, JsonLimits{1000, 8});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.value.is_null());
    EXPECT_EQ(r.error.rfind(c.where, 0), 0u) << r.error;
    EXPECT_NE(r.error.find(c.what), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(Json, JsonRefuses, ::testing::Values(
    // The library took a NUL for the end of the text and kept what came before.
    Refusal{"NulAfterANumber", "123\0"s, "line 1, column 4", "NUL"},
    Refusal{"NulAfterAScene", "{\"objects\":[]}\0{\"more\":1}"s, "line 1, column 15", "NUL"},
    Refusal{"NulOnALaterLine", "[1,\n 2\0]"s, "line 2, column 3", "NUL"},
    Refusal{"NulInsideAString", "[\"a\0b\"]"s, "line 1, column 4", "NUL"},
    Refusal{"TooDeep", "[[[[[[[[[1]]]]]]]]]", "line 1, column 9", "deeper than 8"},
    Refusal{"TooDeepInObjects", "{\"a\":{\"b\":{\"c\":{\"d\":{\"e\":{\"f\":{\"g\":{\"h\":{}}}}}}}}}", "line 1, column 41",
            "deeper than 8"},
    Refusal{"TooLong", std::string(1001, ' '), "the text is 1001 bytes", "1000"},
    Refusal{"CutShort", "{\"objects\": [", "line 1, column 14", "syntax error"},
    Refusal{"TrailingComma", "[1,2,]", "line 1, column 6", "syntax error"},
    Refusal{"TwoValues", "{}\n{}", "line 2, column 1", "expected end of input"},
    Refusal{"Comment", "[1] // two", "line 1, column 5", "syntax error"},
    Refusal{"BadUtf8InAString", "[\"\xC0\xAF\"]", "line 1, column 3", "UTF-8"},
    Refusal{"Empty", "", "line 1, column 1", "syntax error"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Json, ReadsWhatIsWithinTheLimits) {
    JsonResult r = parseJson(" {\"a\": [1, 2.5, \"机甲\", \"\\u0000\", null, true]}\n", JsonLimits{1000, 2});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value["a"][2], "机甲");
    EXPECT_EQ(r.value["a"][3].get<std::string>(), "\0"s);  // an escaped NUL is a character like any other
    // Brackets inside strings are not nesting.
    r = parseJson("[\"[[[[[[[[[[\\\"[[[[\"]", JsonLimits{1000, 1});
    EXPECT_TRUE(r.ok()) << r.error;
}

}  // namespace
}  // namespace mecha
