/*
 * Checks frontend::findFont with one list of font patterns per FontCase. A case with a reason in
 * its problem field expects no file and a one-line message; the others expect a file and no
 * message. The results depend on the fonts installed where the tests run.
 */
#include "frontend/font_lookup.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// The shipped family comes with the set-up (fonts-dejavu-core).
struct FontCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> patterns;
    const char* file;     // the file name found; "" for any file
    const char* problem;  // part of the one-line reason; "" when a font is found
};

class FontLookup : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontLookup, TakesTheFirstInstalledPattern) {
    const FontCase& c = GetParam();
    const frontend::FontFile font = frontend::findFont(c.patterns);
    if (*c.problem) {
        EXPECT_TRUE(font.file.empty()) << font.file;
        EXPECT_THAT(font.problem, ::testing::HasSubstr(c.problem));
        EXPECT_EQ(font.problem.find('\n'), std::string::npos);
        return;
    }
    EXPECT_EQ(font.problem, "");
    ASSERT_FALSE(font.file.empty());
    // A generic pattern such as sans-serif may give a different font on each machine, so such a
    // case names no file.
    if (*c.file) {
        EXPECT_EQ(font.file.filename(), c.file);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, FontLookup,
    ::testing::Values(FontCase{"ShippedRegular", {"DejaVu Sans:style=Book", "sans-serif"}, "DejaVuSans.ttf", ""},
                      FontCase{"ShippedBold", {"DejaVu Sans:style=Bold", "sans-serif:bold"}, "DejaVuSans-Bold.ttf", ""},
                      FontCase{"MissingFamilyFallsBackToGeneric", {"No Such Family Here", "sans-serif"}, "", ""},
                      FontCase{"MissingFamilyAloneIsAProblem",
                               {"No Such Family Here", "Nor This One"},
                               "",
                               "no font installed for No Such Family Here, Nor This One"}),
    [](const ::testing::TestParamInfo<FontCase>& named) { return std::string(named.param.name); });

}  // namespace
