// A `garage run` script against the shipped content: it is refused with every bad
// line named, or it runs to an exit status with the reason of a stop named by its
// line. Scripts that would run many frames are only parsed, to keep runs quick.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <variant>

#include "app/runner.h"
#include "app/script.h"
#include "fuzz_support.h"
#include "input_budget.h"

namespace {

constexpr std::uint64_t framesRunAtMost = 2'000;

const engine::Content& shippedContent() {
    static const std::unique_ptr<engine::Content> content =
        engine::Content::load(GARAGE_CONTENT_DIR, fuzz::gameClasses());
    return *content;
}

std::uint64_t framesAsked(const app::Script& script, double step) {
    std::uint64_t frames = 0;
    for (const app::Command& command : script.commands) {
        if (const auto* run = std::get_if<app::Frames>(&command.action)) frames += run->count;
        if (const auto* run = std::get_if<app::Seconds>(&command.action)) frames += app::framesFor(run->seconds, step);
    }
    return frames;
}

// As the script's reader counts them: LF, CR LF and a lone CR each end a line.
int linesOf(const std::string& text) {
    int lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
        lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    return lines;
}

// "fuzz.garage:LINE: " with a line the script has.
bool namesLine(const std::string& message, int lines) {
    static const std::regex place(R"(^fuzz\.garage:([0-9]+): )");
    std::smatch match;
    if (!std::regex_search(message, match, place)) return false;
    const long line = std::stol(match[1].str());
    return line >= 1 && line <= lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InputBudget budget;
    std::string text(reinterpret_cast<const char*>(data), size);
    const int lines = linesOf(text);
    const app::ParsedScript parsed = app::parseScript(std::move(text), "fuzz.garage", fuzz::gameClasses());
    for (const std::string& error : parsed.errors)
        fuzz::require(namesLine(error, lines), "a bad line is named: " + error);
    if (!parsed.errors.empty() || framesAsked(parsed.script, 1.0 / 60.0) > framesRunAtMost) return 0;

    std::ostringstream out;
    std::ostringstream err;
    app::RunOptions options;
    options.platform = platform::RuntimePlatform::Android;
    app::RunResult result = app::RunResult::Passed;
    try {
        result = app::runScript(parsed.script, shippedContent(), fuzz::gameClasses(), options, out, err);
    } catch (const std::exception& error) {
        fuzz::require(false, std::string("a run ends with a status, not with: ") + error.what());
    }
    if (result == app::RunResult::Passed) return 0;
    // The stop's reason is the last line of the errors, after any the engine reported.
    std::string last = err.str();
    last.pop_back();
    last = last.substr(last.rfind('\n') + 1);
    fuzz::require(namesLine(last, lines), "a stop names its line: " + last);
    return 0;
}
