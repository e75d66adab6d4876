/*
 * Tests the vehicle rows of the menu scene by building that scene in code, running frames and
 * reading back counters, previews, selection flags, sounds and errors. A GarageSetup says how the
 * scene differs from the default, and Garage turns it into a started game. A test then writes a
 * counter or queues clicks, runs a frame and checks what that frame left behind. The selection
 * flags belong to the process and outlive a Garage, so GarageTest resets them before each test.
 * Where the order of writes matters, FlagSamplingSink records the flags together with each preview
 * setting.
 */
#include "menu/menu_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/game_classes.h"
#include "selection/game_stats.h"
#include "selection_rows.h"
#include "support/test_game.h"

namespace {

using gametest::activeNumbers;
using gametest::trueFlags;
using Numbers = std::vector<int>;

constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t int32Min = std::numeric_limits<std::int32_t>::min();
const std::string clickPlayed = "audio Click play click";
const std::string missingClickSound = "missing reference: MenuMAnager.clickSounds on object Garage in scene m";

// The setters return the object itself, so a test can chain them on a temporary and hand the
// result to Garage, which takes its own copy. By default both rows stand at 1 and every reference
// is set.
struct GarageSetup {
    GarageSetup& counters(std::int32_t first, std::int32_t second) {
        row1 = first;
        row2 = second;
        return *this;
    }
    GarageSetup& withoutClickSound() {
        clickSound = false;
        return *this;
    }
    GarageSetup& withoutPreview(std::string field) {
        unsetPreview = std::move(field);
        return *this;
    }

    std::int32_t row1 = 1;
    std::int32_t row2 = 1;
    bool clickSound = true;
    // The name of one preview field to leave unset, such as araba5. The other 79 previews are
    // still set.
    std::string unsetPreview;
};

// The menu scene "m": the garage, its click sound, 80 previews that the scene shows
// at first (A1..A40, C1..C40) and the four row buttons.
struct Garage {
    explicit Garage(GarageSetup setup = {}, engine::TraceSink* sink = nullptr) {
        auto& m = game.scene("m");
        const int garage = m.object("Garage");
        const int click = m.object("Click");
        m.add(click, "AudioSource").set("clip", game.clip("click", 0.1));
        auto manager = m.add(garage, "MenuMAnager");
        if (setup.clickSound) manager.set("clickSounds", testsupport::ref(click));
        const auto shown = [](int) { return true; };
        const int row1 = gametest::addVehicleRow(m, "A", shown);
        const int row2 = gametest::addVehicleRow(m, "C", shown);
        for (int k = 1; k <= 40; ++k) {
            // The previews of a row are consecutive objects, so preview k sits k - 1 places after
            // the first: araba5 refers to object row1 + 4, which is A5.
            for (const auto& [field, first] : {std::pair{"araba", row1}, std::pair{"caraba", row2}}) {
                const std::string name = field + std::to_string(k);
                if (name != setup.unsetPreview) manager.set(name, testsupport::ref(first + k - 1));
            }
        }
        manager.set("arabaSayisi", setup.row1).set("carabaSayisi", setup.row2);
        for (const auto& [button, handler] :
             {std::pair{"Row1Up", "rakamArttir"}, std::pair{"Row1Down", "RakamAzalt"},
              std::pair{"Row2Up", "rakamArttir2"}, std::pair{"Row2Down", "RakamAzalt2"}})
            m.add(m.object(button), "Button")
                .set("onClick", std::vector{testsupport::bind(garage, "MenuMAnager", handler)});
        // A caller's sink takes the place of the recording one, so frame() has texts to return
        // only when the garage was built without a sink. The sink is attached before the start so
        // that it sees the first frame from its beginning.
        game.build(sink == nullptr);
        if (sink != nullptr) game.engine().setTraceSink(sink);
        game.start();
    }

    // Gives access to the live field, not a copy: a test writes to it to put a row at a number,
    // and the next frame hook works from that value.
    std::int32_t& counter(int row) {
        return game.field<std::int32_t>("Garage", "MenuMAnager", row == 1 ? "arabaSayisi" : "carabaSayisi");
    }

    // Runs one frame and returns the trace texts of that frame.
    std::vector<std::string> frame() {
        game.frames(1);
        return game.trace.texts(game.engine().frame());
    }

    testsupport::TestGame game;
};

long countOf(const std::vector<std::string>& texts, const std::string& text) {
    return std::count(texts.begin(), texts.end(), text);
}

class GarageTest : public ::testing::Test {
protected:
    // After the reset vehicle 19 is flagged in both rows. Together with the 1 that the start hook
    // adds, this gives the {1, 19} that several tests expect.
    void SetUp() override { gametest::resetSelectionFlags(); }
};

// Each active-flag setting with the true flags of both rows at that moment, so that
// the order of flag writes and object settings shows.
struct Setting {
    std::uint64_t frame;
    std::string text;
    Numbers row1;
    Numbers row2;
    bool operator==(const Setting&) const = default;
};

// Copies the flags while the event is being delivered. Reading them after the frame would show
// only their final values, not whether a flag was written before or after a preview was set.
class FlagSamplingSink final : public engine::TraceSink {
public:
    void event(std::uint64_t frame, std::string_view text) override {
        if (text.starts_with("active "))
            settings.push_back({frame, std::string(text), trueFlags(row1Flags), trueFlags(row2Flags)});
    }
    std::vector<Setting> settings;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print a Setting when
// a comparison fails.
void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.frame << " " << s.text << " row1=" << ::testing::PrintToString(s.row1)
        << " row2=" << ::testing::PrintToString(s.row2);
}

// The 40 settings that show vehicle `chosen` of a row, in ascending order.
std::vector<Setting> showing(const std::string& prefix, int chosen, const Numbers& row1, const Numbers& row2) {
    std::vector<Setting> out;
    // Every expected setting carries frame 1, since the start hook and the first frame hook both
    // run in it. For prefix A and chosen 3 the list reads active A1 false, active A2 false, active
    // A3 true and so on to active A40 false.
    for (int k = 1; k <= 40; ++k)
        out.push_back({1, "active " + prefix + std::to_string(k) + (k == chosen ? " true" : " false"), row1, row2});
    return out;
}

std::vector<Setting> joined(std::initializer_list<std::vector<Setting>> parts) {
    std::vector<Setting> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(GarageClass, SceneSetsEightyThreeFieldsUnderTheRowHeadings) {
    const engine::ClassRegistry classes = app::allClasses();
    const engine::ClassInfo* garage = classes.find("MenuMAnager");
    ASSERT_NE(garage, nullptr);
    // The whole ordered list is compared: 1 click sound, 2 rows of 40 previews and 2 counters make
    // 83 names, so an added, renamed or moved field fails the test.
    std::vector<std::string> expected{"clickSounds"};
    for (const char* row : {"araba", "caraba"})
        for (int k = 1; k <= 40; ++k) expected.push_back(row + std::to_string(k));
    expected.insert(expected.end(), {"arabaSayisi", "carabaSayisi"});
    std::vector<std::string> names;
    for (const engine::FieldInfo& f : garage->fields) {
        names.push_back(f.name);
        EXPECT_TRUE(f.sceneSet) << f.name;
        // Only the first field of each row carries a heading; for the other 81 it must be empty.
        EXPECT_EQ(f.heading, f.name == "araba1" ? "1. arabalar" : f.name == "caraba1" ? "2. arabalar" : "") << f.name;
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(garage->field("clickSounds")->kind, platform::FieldKind::ComponentRef);
}

TEST_F(GarageTest, StartHookShowsVehicleOneThenTheFirstFrameWritesFlagsBeforePreviews) {
    // Declared before the garage so that it is destroyed after it, because the engine is given a
    // pointer to it.
    FlagSamplingSink sink;
    Garage garage(GarageSetup().counters(3, 7), &sink);
    EXPECT_TRUE(sink.settings.empty()) << "nothing runs before the first frame";

    garage.game.frames(1);

    // The start hook adds car1 and ccar1 without clearing vehicle 19's initial flags;
    // the frame hook then writes a row's flags before its first preview, row 1 first.
    const Numbers initial{1, 19};
    // That makes 160 settings in one frame, 80 from each hook. Row 2's flags still read {1, 19}
    // while row 1's previews are set for 3, and they have become {7} by the time the frame hook
    // sets C1.
    EXPECT_EQ(sink.settings, joined({showing("A", 1, initial, initial), showing("C", 1, initial, initial),
                                     showing("A", 3, {3}, initial), showing("C", 7, {3}, {7})}));
    EXPECT_TRUE(garage.game.errors.lines.empty());
}

TEST_F(GarageTest, EveryVehicleNumberShowsInItsOwnRowOnly) {
    Garage garage;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE("row 1 at " + std::to_string(n));
        garage.counter(1) = n;
        // The two rows never hold the same number, since n = 41 - n has no whole solution, so a
        // mix-up between the rows cannot go unnoticed.
        garage.counter(2) = 41 - n;
        garage.frame();
        EXPECT_EQ(trueFlags(row1Flags), Numbers{n});
        EXPECT_EQ(activeNumbers(garage.game, "A"), Numbers{n});
        EXPECT_EQ(trueFlags(row2Flags), Numbers{41 - n});
        EXPECT_EQ(activeNumbers(garage.game, "C"), Numbers{41 - n});
    }
}

struct CountersCase {
    const char* name;
    std::int32_t row1;
    std::int32_t row2;
};

class OutOfRangeCounter : public GarageTest, public ::testing::WithParamInterface<CountersCase> {};

// An out-of-range row is left alone: its counter is not clamped and its flags are not cleared,
// while the other row still follows its own counter. In row1Zero, row 1 keeps preview 1 with its
// counter at 0, and row 2 shows 7.
TEST_P(OutOfRangeCounter, LeavesItsRowAsTheStartHookLeftIt) {
    Garage garage(GarageSetup().counters(GetParam().row1, GetParam().row2));
    garage.frame();
    garage.frame();

    // A row outside 1..40 keeps the start hook's preview 1 and vehicle 19's initial flag.
    const auto expectRow = [&](std::int32_t counter, const gametest::FlagRow& flags, const std::string& prefix) {
        const bool inRange = counter >= 1 && counter <= 40;
        EXPECT_EQ(trueFlags(flags), (inRange ? Numbers{counter} : Numbers{1, 19})) << prefix;
        EXPECT_EQ(activeNumbers(garage.game, prefix), (inRange ? Numbers{counter} : Numbers{1})) << prefix;
    };
    expectRow(GetParam().row1, row1Flags, "A");
    expectRow(GetParam().row2, row2Flags, "C");
    EXPECT_EQ(garage.counter(1), GetParam().row1);
    EXPECT_EQ(garage.counter(2), GetParam().row2);
}

// The cases take the nearest values outside the range, 0 and 41, a small negative number and both
// ends of the type.
INSTANTIATE_TEST_SUITE_P(Garage, OutOfRangeCounter,
                         ::testing::Values(CountersCase{"row1Zero", 0, 7}, CountersCase{"row1AboveForty", 41, 7},
                                           CountersCase{"row1Smallest", int32Min, 7},
                                           CountersCase{"row2Negative", 12, -5},
                                           CountersCase{"row2Largest", 12, int32Max}, CountersCase{"bothOut", 0, 41}),
                         testsupport::caseName<CountersCase>);

TEST_F(GarageTest, EveryFrameSetsBothRowsAgainAndDoesNothingElse) {
    Garage garage(GarageSetup().counters(4, 9));
    garage.frame();
    // Turns an unchosen preview on and the chosen C9 off behind the garage's back. The next frame
    // has to undo both although no counter changed, so a hook that acted only on changed counters
    // would fail here.
    garage.game.object("A9").setActive(true);
    garage.game.object("C9").setActive(false);

    const std::vector<std::string> texts = garage.frame();

    EXPECT_EQ(texts.size(), 80u) << "40 preview settings per row, no sound, nothing else";
    EXPECT_EQ(activeNumbers(garage.game, "A"), Numbers{4});
    EXPECT_EQ(activeNumbers(garage.game, "C"), Numbers{9});
    EXPECT_EQ(garage.counter(1), 4);
    EXPECT_EQ(garage.counter(2), 9);
}

struct StepCase {
    const char* name;
    bool up;
    std::int32_t from;
    std::int32_t to;
};

class Stepping : public GarageTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, OnePressStepsOnlyItsRowAndClicksOnce) {
    for (int row : {1, 2}) {
        SCOPED_TRACE("row " + std::to_string(row));
        Garage garage;
        garage.frame();
        garage.counter(row) = GetParam().from;
        garage.game.click("Row" + std::to_string(row) + (GetParam().up ? "Up" : "Down"));

        const std::vector<std::string> texts = garage.frame();

        EXPECT_EQ(garage.counter(row), GetParam().to);
        // 3 - row names the other row, 2 for row 1 and 1 for row 2, which must still hold the
        // default 1.
        EXPECT_EQ(garage.counter(3 - row), 1);
        EXPECT_EQ(countOf(texts, clickPlayed), 1);
    }
}

// Going up, 40 or more becomes 1 and a smaller value grows by 1, so 0 gives 1 and -5 gives -4.
// Going down, 1 or less becomes 40 and a larger value drops by 1, so 41 gives 40 and 100 gives 99.
// Adding to int32Max or subtracting from int32Min would overflow, so those two cases must wrap
// instead.
INSTANTIATE_TEST_SUITE_P(
    Garage, Stepping,
    ::testing::Values(StepCase{"upFromOne", true, 1, 2}, StepCase{"upFrom39", true, 39, 40},
                      StepCase{"upFrom40Wraps", true, 40, 1}, StepCase{"upFromZero", true, 0, 1},
                      StepCase{"upFrom41", true, 41, 1}, StepCase{"upFromMinusFive", true, -5, -4},
                      StepCase{"upFromLargest", true, int32Max, 1},
                      StepCase{"upFromSmallest", true, int32Min, int32Min + 1}, StepCase{"downFrom40", false, 40, 39},
                      StepCase{"downFromOneWraps", false, 1, 40}, StepCase{"downFromZero", false, 0, 40},
                      StepCase{"downFrom41", false, 41, 40}, StepCase{"downFrom100", false, 100, 99},
                      StepCase{"downFromSmallest", false, int32Min, 40},
                      StepCase{"downFromLargest", false, int32Max, int32Max - 1}),
    testsupport::caseName<StepCase>);

TEST_F(GarageTest, PressesBetweenTwoFramesAllCount) {
    Garage garage(GarageSetup().counters(39, 17));
    garage.frame();
    // The first press takes 39 to 40 and the second wraps to 1.
    garage.game.click("Row1Up");
    garage.game.click("Row1Up");
    // 16 presses take 17 down to 1, the next wraps to 40, and the remaining 23 lead back to 17.
    for (int i = 0; i < 40; ++i) garage.game.click("Row2Down");

    const std::vector<std::string> texts = garage.frame();

    EXPECT_EQ(garage.counter(1), 1);
    EXPECT_EQ(trueFlags(row1Flags), Numbers{1});
    EXPECT_EQ(activeNumbers(garage.game, "A"), Numbers{1});
    EXPECT_EQ(garage.counter(2), 17) << "40 presses go round once";
    EXPECT_EQ(countOf(texts, clickPlayed), 42);
}

TEST_F(GarageTest, PressWithoutClickSoundChangesNoCounter) {
    Garage garage(GarageSetup().withoutClickSound());
    garage.frame();
    // The clicks wait for the next frame. Each handler fails on the missing sound before it
    // changes its counter, and one failed press does not keep the others from running, which gives
    // four errors.
    for (const char* button : {"Row1Up", "Row1Down", "Row2Up", "Row2Down"}) garage.game.click(button);

    garage.frame();

    EXPECT_EQ(garage.counter(1), 1);
    EXPECT_EQ(garage.counter(2), 1);
    EXPECT_EQ(garage.game.errors.lines, std::vector<std::string>(4, missingClickSound));
}

TEST_F(GarageTest, MissingRowOnePreviewEndsEveryRunThereAndSkipsRowTwo) {
    Garage garage(GarageSetup().counters(3, 7).withoutPreview("araba5"));
    garage.frame();

    const std::vector<std::string> texts = garage.frame();

    const std::string missing = "missing reference: MenuMAnager.araba5 on object Garage in scene m";
    EXPECT_EQ(texts, (std::vector<std::string>{"active A1 false", "active A2 false", "active A3 true",
                                               "active A4 false", "error " + missing}));
    EXPECT_EQ(garage.game.errors.lines, std::vector<std::string>(3, missing)) << "start hook, then each frame hook";
    // Row 1's flags were written before its previews; row 2 was never reached.
    EXPECT_EQ(trueFlags(row1Flags), Numbers{3});
    // Row 2 has its 1 because the start hook writes the first flag of both rows before it sets any
    // preview.
    EXPECT_EQ(trueFlags(row2Flags), (Numbers{1, 19}));
    // A5 to A40 were on in the scene, and no run got far enough to turn them off, so they show
    // beside the chosen 3. For the same reason all of row C is still on.
    Numbers row1Shown{3};
    for (int k = 5; k <= 40; ++k) row1Shown.push_back(k);
    EXPECT_EQ(activeNumbers(garage.game, "A"), row1Shown);
    EXPECT_EQ(activeNumbers(garage.game, "C").size(), 40u);
}

}  // namespace
