/*
 * Checks where a line written to the engine's log ends up: in each sink that was added, in the
 * trace as an event, and in a file. The engine test registers two more sinks beside the fixture's
 * own and compares them; the file tests use FileLogSink alone, without an engine.
 */
#include "engine/log_sinks.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "support/scratch_folder.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public EngineTest {};

// No frame has run, so the trace lines begin with frame 0. An empty write still counts: it gives
// an empty line in the sinks and an event with no text.
TEST_F(LogTest, EachWriteIsOneLineToEverySinkAndOneTraceEvent) {
    run({maker("m").def()});
    engine::MemoryLogSink second;
    std::ostringstream out;
    engine::StreamLogSink stream(out);
    engine->addLogSink(second);
    engine->addLogSink(stream);

    engine->services().log().write("Nimbo Ads initialization complete.");
    engine->services().log().write("");

    EXPECT_THAT(log.lines(), ElementsAre("Nimbo Ads initialization complete.", ""));
    EXPECT_EQ(second.lines(), log.lines());
    EXPECT_EQ(out.str(), "Nimbo Ads initialization complete.\n\n");
    EXPECT_THAT(traced("log"), ElementsAre("0 log Nimbo Ads initialization complete.", "0 log "));
}

TEST(FileLogSinkTest, ReplacesWhatTheFileHeldAndKeepsEveryLineAtOnce) {
    const testsupport::ScratchFolder scratch("garage_log");
    const std::filesystem::path file = scratch / "log.txt";
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before the sink opens it.
    std::ofstream(file) << "old run\n";
    {
        engine::FileLogSink sink(file);
        sink.line("first");
        sink.line("second");
        // Read while the sink is still open: a line held back until the sink's destructor would be
        // absent here.
        EXPECT_EQ(fileText(file), "first\nsecond\n");
    }
}

TEST(FileLogSinkTest, FileThatCannotBeOpenedIsNamed) {
    const std::filesystem::path file = "/nonexistent-garage-folder/log.txt";
    try {
        engine::FileLogSink sink(file);
        FAIL() << "opened " << file;
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("cannot open log file /nonexistent-garage-folder/log.txt"));
    }
}

}  // namespace
}  // namespace enginetest
