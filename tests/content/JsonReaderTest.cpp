/*
 * Holds the JSON reader to nlohmann::json as the reference. A text goes through both parsers:
 * where the library accepts it, ExpectSameDocument walks the two trees side by side, and where the
 * library refuses it, the reader must refuse it too. The shipped content files take the same
 * comparison as the handwritten texts. Keys given twice are tested apart, because the library
 * accepts them without complaint and so cannot supply the expected answer.
 */
#include "content/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using content::ContentException;
using content::ParseJsonText;

namespace {

// The same values of the same kinds all the way down: 1 and 1.0 are equal to the library, but
// a whole number and a float read differently (a whole number is refused where a float is not).
void ExpectSameDocument(const nlohmann::json& read, const nlohmann::json& library, const std::string& path) {
    // The type goes first because everything below picks its branch from it. nlohmann also keeps
    // unsigned and signed whole numbers as separate types, so 1 and -2 must each land in the right
    // one. A failed ASSERT leaves just this call; the caller goes on with the next sibling.
    ASSERT_EQ(read.type(), library.type()) << path;
    if (read.is_object()) {
        // Equal sizes plus every library key being present means that the key sets are equal, so
        // an extra key in the read object cannot slip through.
        ASSERT_EQ(read.size(), library.size()) << path;
        for (auto it = library.begin(); it != library.end(); ++it) {
            ASSERT_TRUE(read.contains(it.key())) << path << "." << it.key();
            ExpectSameDocument(read.at(it.key()), it.value(), path + "." + it.key());
        }
    } else if (read.is_array()) {
        // The sizes must agree before the loop, since indexing a const json array past its end is
        // undefined.
        ASSERT_EQ(read.size(), library.size()) << path;
        for (size_t i = 0; i < read.size(); ++i)
            ExpectSameDocument(read[i], library[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(read, library) << path;
        // -0.0 == 0.0 holds for doubles, so the comparison above would miss a lost minus sign.
        if (read.is_number_float()) {
            EXPECT_EQ(std::signbit(read.get<double>()), std::signbit(library.get<double>())) << path;
        }
    }
}

nlohmann::json Library(const std::string& text) {
    return nlohmann::json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

class ReadsAsTheLibrary : public testing::TestWithParam<const char*> {};

TEST_P(ReadsAsTheLibrary, ToTheSameValuesOfTheSameKinds) {
    ExpectSameDocument(ParseJsonText(GetParam(), "case.json"), Library(GetParam()), "$");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadsAsTheLibrary,
    testing::Values(R"({"a": 1, "b": -2, "c": 0, "d": -0, "e": 0.5, "f": -0.0, "g": 12.375, "h": 1.7976931348623157})",
                    R"({"whole": 999999999999999999, "negative": -999999999999999999})",
                    R"({"beyond": 18446744073709551616, "big": 12345678901234567890, "low": -9223372036854775809})",
                    R"({"exponents": [1e3, -2.5E-3, 1E+2, 0.1e1]})",
                    R"({"escapes": "a\"b\\c\/d\n\u00e9\ud83d\ude00", "raw": "caf\u00e9 \u00e9t\u00e9"})",
                    "{\"utf8\": \"\xc3\xa9t\xc3\xa9\"}", "\xef\xbb\xbf{\"bom\": true}",
                    "// a comment\n{\"a\": /* inside */ [1, 2]}\n", " \t\r\n[ true , false , null , \"\" ]\r\n",
                    R"([[[[[]]]], {}, [{}], {"": {"": []}}])", "\"alone\"", "7", "-0.25",
                    R"([0, -0, 18446744073709551615, -9223372036854775808, 9223372036854775808])",
                    R"({"tiny": 1e-400, "subnormal": 4.9e-324, "long": 0.1000000000000000055511151231257827})",
                    "[\"del \x7f\", {\"k\":{\"k\":[\"v\"]}},1,2.5e+1]",
                    // deeper than a quick reader would go
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
                    "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"),
    [](const testing::TestParamInfo<const char*>& info) { return "Case" + std::to_string(info.index); });

class RefusedAsTheLibraryDoes : public testing::TestWithParam<const char*> {};

// The library runs first and its exception supplies the expectation, so no message is written out
// by hand. A text that the library accepts fails the test there, before the reader is tried.
TEST_P(RefusedAsTheLibraryDoes, InTheLibrarysWords) {
    std::string expected;
    try {
        Library(GetParam());
        FAIL() << "the library reads it";
    } catch (const nlohmann::json::exception& e) {
        expected = e.what();
        expected = expected.substr(expected.find("] ") + 2);
    }
    try {
        ParseJsonText(GetParam(), "case.json");
        FAIL() << "read as a document";
    } catch (const ContentException& e) {
        EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what() << "\nexpected: " << expected;
    }
}

// Some of these are close to valid texts: 1e999 overflows a double, a form feed is not JSON
// whitespace, and a raw tab or \x01 inside a string has to be escaped.
INSTANTIATE_TEST_SUITE_P(Texts, RefusedAsTheLibraryDoes,
                         testing::Values("", "   ", "{\"a\": 01}", "[1,]", "{\"a\" 1}", "{\"a\": 1} x", "[1 2]",
                                         "{\"a\": 1.}", "{\"a\": .5}", "{\"a\": -}", "{\"a\": tru}", "[\"a\x01\"]",
                                         "{\"a\": 1,}", "{1: 2}", "[\"open", "{\"a\": 1e999}", "[-01]", "[00]",
                                         "[1e]", "[1.5e+]", "[-]", "[\f1]", "[1,2,", "{\"a\":", "[truex]",
                                         "[nul]", "{\"a\": 1 \"b\": 2}", "[\"tab\there\"]", "{\"a\": 1}}",
                                         "{\"a\": -1e400}", "[+1]"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index stands in for the text. A case inserted in the middle
                             // renumbers those after it.
                             return "Case" + std::to_string(info.index);
                         });

TEST(JsonReader, ReadsEveryShippedFileAsTheLibraryDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(content::DefaultContentDir())) {
        if (entry.path().extension() != ".json") continue;
        // Binary mode keeps the bytes as they are on disk, with no line ending translation before
        // the library sees them.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        ExpectSameDocument(content::ReadJsonFile(entry.path().string()), Library(text.str()),
                           entry.path().filename().string());
        ++files;
    }
    // Without a lower bound the test would pass on a directory with no JSON files, having compared
    // nothing. Adding files does not break it.
    EXPECT_GE(files, 9);
}

TEST(JsonReader, NamesAKeyGivenTwiceWhereverTheTextIsRead) {
    // The two texts differ only in 2 against 2e0, and both must give the same path: key a, its
    // second element [1], then the repeated key b.
    for (const char* text : {R"({"a": [1, {"b": 2, "b": 3}]})", R"({"a": [1, {"b": 2e0, "b": 3}]})"}) {
        try {
            ParseJsonText(text, "case.json");
            FAIL() << text;
        } catch (const ContentException& e) {
            EXPECT_EQ(e.Error().path, "$.a[1].b") << text;
        }
    }
}

} // namespace
