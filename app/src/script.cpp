/*
 * Turns the text of a script into a list of commands, each holding a ready Action and the place of
 * its line in the source. The text is read up to a size limit, parseScript cuts it into lines,
 * splitWords cuts a line into words, and a LineParser made for that line turns the words into an
 * action or a problem. A bad line does not stop the parsing, so one pass reports them all, up to a
 * limit on how many are shown. Classes, fields and value formats are checked here against the
 * registry, and so is the rule that start comes first. What depends on the scene is left for the
 * run.
 */
#include "app/script.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/field_text.h"
#include "engine/float_text.h"
#include "engine/limits.h"

namespace app {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// After a backslash in quotes: \" \\ \n \r \t and \xHH stand for their character, as
// engine::scriptQuoted() writes them; any other backslash is itself. Appends to `word`
// and returns how many characters after the backslash it took.
std::size_t escaped(std::string_view rest, std::string& word) {
    // The caller must pass at least one character; splitWords checks that the backslash is not the
    // last one on the line.
    switch (rest[0]) {
        case '"':
        case '\\': word += rest[0]; return 1;
        case 'n': word += '\n'; return 1;
        case 'r': word += '\r'; return 1;
        case 't': word += '\t'; return 1;
        default: break;
    }
    unsigned value = 0;
    if (rest[0] == 'x' && rest.size() >= 3) {
        // Exactly two hexadecimal digits count: \x41 gives A and takes 3 characters. In \x4g the
        // conversion stops after one digit, end falls short, and the backslash is kept as itself.
        const auto [end, error] = std::from_chars(rest.data() + 1, rest.data() + 3, value, 16);
        if (error == std::errc() && end == rest.data() + 3) {
            word += static_cast<char>(value);
            return 3;
        }
    }
    // Returning 0 leaves the next character to the caller's loop, which adds it as an ordinary
    // one. It cannot be a quote, since that was handled above, so it does not close the word.
    word += '\\';
    return 0;
}

std::string withQuotes(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// The words joined again, quoted where a word needs it, for messages.
std::string commandText(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        if (!text.empty()) text += ' ';
        // An empty word, or one with a blank, quote, #, backslash or character that shownText
        // would change, is quoted, so that the message shows a line that splits into the same
        // words again.
        const bool plain =
            !word.empty() && word.find_first_of(" \t\"#\\") == std::string::npos && engine::shownText(word) == word;
        text += plain ? word : engine::scriptQuoted(word);
    }
    return text;
}

// Compares with the platform's own names for the errors, so a script spells them as errorName
// does. Only the errors in the list passed in are found.
template <class Errors>
auto errorNamed(std::string_view name, const Errors& all) -> std::optional<typename Errors::value_type> {
    for (auto error : all)
        if (platform::errorName(error) == name) return error;
    return std::nullopt;
}

template <class Errors>
std::string errorNames(const Errors& all) {
    std::string names;
    for (auto error : all) names += (names.empty() ? "" : ", ") + std::string(platform::errorName(error));
    return names;
}

// The errors a script may ask for, by kind of failure. An enumerator that is not listed is
// refused, and the message names them in this order.
constexpr std::array initErrors = {platform::InitializationError::InvalidGameId,
                                   platform::InitializationError::NetworkUnavailable,
                                   platform::InitializationError::Internal};
constexpr std::array loadErrors = {platform::LoadError::NotInitialized, platform::LoadError::InvalidUnit,
                                   platform::LoadError::NoFill, platform::LoadError::NetworkUnavailable,
                                   platform::LoadError::Timeout};
constexpr std::array showErrors = {platform::ShowError::NotInitialized, platform::ShowError::NotLoaded,
                                   platform::ShowError::AlreadyShowing, platform::ShowError::Internal};

// Used in messages only. A new expectation needs its own branch in LineParser::expect() as well as
// its name here.
constexpr std::string_view expectations =
    "active, inactive, scene, value, field, speed, log, no-log, playing, not-playing, clip, volume, muted, unmuted, "
    "color, position, finished, not-finished, winner";

// One line's words turned into an action; `problem` says what is wrong otherwise.
class LineParser {
public:
    // Keeps references to the words and the registry, so both must outlive the parser. There must
    // be at least one word, because parse() reads the first without a check; parseScript skips
    // empty lines.
    LineParser(const std::vector<std::string>& words, const engine::ClassRegistry& classes, double step)
        : words_(words), classes_(classes), step_(step) {}

    // Picks the method by the first word. Each method checks the number of words first, then the
    // arguments from left to right, and stops at the first problem, so a line yields one message.
    std::optional<Action> parse() {
        const std::string& command = words_[0];
        if (command == "start") return start();
        if (command == "frames") return frames();
        if (command == "seconds") return seconds();
        if (command == "click") return click();
        if (command == "slide") return slide();
        if (command == "ad") return ad();
        if (command == "screenshot") return screenshot();
        if (command == "expect") return expect();
        if (command == "hold" || command == "release") return pedal(command == "hold");
        return fail("unknown command " + withQuotes(command) +
                    " (start, frames, seconds, click, slide, ad, screenshot, hold, release, expect)");
    }

    const std::string& problem() const { return problem_; }

private:
    // Returns nullopt so that "return fail(...)" fits every method here, whatever its optional
    // holds.
    std::nullopt_t fail(std::string problem) {
        problem_ = std::move(problem);
        return std::nullopt;
    }

    // The words after the command (and after its kind, for ad and expect) must
    // number exactly as `usage` shows.
    bool arguments(std::size_t first, std::size_t count, std::string_view usage) {
        // first is the index of the first argument and count how many follow. For "slide Knob 0.5"
        // they are 1 and 2, which makes 3 words. After a true result the arguments can be indexed
        // without further checks.
        if (words_.size() == first + count) return true;
        problem_ = "usage: " + std::string(usage);
        // Too many words often means a name with spaces that was not quoted, hence the hint.
        if (words_.size() > first + count) problem_ += "; quote an argument that has spaces";
        return false;
    }

    std::optional<Target> target(const std::string& text) {
        Target parsed;
        // parseTarget returns a text when the target is bad and fills in parsed otherwise. Whether
        // such an object exists is found out during the run.
        if (std::optional<std::string> bad = parseTarget(text, classes_, parsed)) return fail("target: " + *bad);
        return parsed;
    }

    std::optional<float> number(const std::string& text, std::string_view what) {
        // Says only whether the text reads as a number; a caller that needs a finite one or a
        // range tests that itself, as expectPosition does.
        if (std::optional<float> value = engine::parseFloat(text)) return value;
        return fail(std::string(what) + " " + withQuotes(text) + " is not a number");
    }

    // "1" or "2": row 1's player or row 2's, as 0 or 1.
    std::optional<int> player(const std::string& text) {
        if (text == "1" || text == "2") return text == "1" ? 0 : 1;
        return fail("player " + withQuotes(text) + " is not 1 or 2 (the row whose car it drives)");
    }

    std::optional<Action> pedal(bool down) {
        // Serves both hold and release, so the usage is led by the word the script used.
        const std::string usage = words_[0] + " PLAYER gas|brake";
        if (!arguments(1, 2, usage)) return std::nullopt;
        std::optional<int> who = player(words_[1]);
        if (!who) return std::nullopt;
        const std::string& pedal = words_[2];
        if (pedal != "gas" && pedal != "brake") return fail("pedal " + withQuotes(pedal) + " is not gas or brake");
        return PedalAct{*who, pedal == "gas" ? engine::Pedal::Gas : engine::Pedal::Brake, down};
    }

    std::optional<Action> expectPosition() {
        if (!arguments(2, 4, "expect position PLAYER X Y TOLERANCE")) return std::nullopt;
        std::optional<int> who = player(words_[2]);
        if (!who) return std::nullopt;
        std::optional<float> x = number(words_[3], "expect position: x");
        if (!x) return std::nullopt;
        std::optional<float> y = number(words_[4], "expect position: y");
        if (!y) return std::nullopt;
        std::optional<float> tolerance = number(words_[5], "expect position: the tolerance");
        if (!tolerance) return std::nullopt;
        // The tolerance is tested as "not 0 or more" instead of "below 0", so that a NaN, for
        // which every comparison is false, is refused too.
        if (!std::isfinite(*x) || !std::isfinite(*y) || !(*tolerance >= 0) || !std::isfinite(*tolerance))
            return fail("expect position: x and y are finite numbers and the tolerance one of 0 or more");
        return ExpectPosition{*who, *x, *y, *tolerance};
    }

    std::optional<Action> start() {
        // Without a scene name the action's optional stays empty, and the choice of scene is left
        // to the engine.
        if (words_.size() == 1) return Start{};
        if (!arguments(1, 1, "start [SCENE]")) return std::nullopt;
        return Start{words_[1]};
    }

    std::optional<Action> frames() {
        if (!arguments(1, 1, "frames N")) return std::nullopt;
        const std::string& text = words_[1];
        std::uint64_t count = 0;
        // Reading into an unsigned type refuses a sign as well as letters. The end pointer shows
        // whether the whole word was read, as "12x" would stop after two characters.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        const bool whole = end == text.data() + text.size();
        // For a number too big for 64 bits from_chars still moves past all its digits. So
        // 99999999999999999999 is reported as over the limit, while the same digits followed by a
        // letter are no count at all.
        if (error == std::errc::result_out_of_range && whole) return fail(tooManyFrames(text));
        if (error != std::errc() || !whole) return fail("frames: " + withQuotes(text) + " is not a count of frames");
        if (count > engine::limits::kFramesPerCommand) return fail(tooManyFrames(text));
        return Frames{count};
    }

    std::optional<Action> seconds() {
        if (!arguments(1, 1, "seconds S")) return std::nullopt;
        const std::string& text = words_[1];
        const std::optional<double> value = engine::readDouble(text);
        // A text such as 1e999 does not read as a double. It is a number all the same, so it gets
        // the message about the limit rather than the one about bad text.
        if (!value && isHuge(text)) return fail(tooManySeconds(text));
        if (!value || !std::isfinite(*value) || *value < 0)
            return fail("seconds: " + withQuotes(text) + " is not a number of seconds, 0 or more");
        if (*value > engine::limits::kSecondsPerCommand) return fail(tooManySeconds(text));
        // A second limit, because a small step turns few seconds into many frames: at a step of
        // 0.001, 10 seconds are already 10000 frames. Checked here, it is reported before the run
        // starts.
        if (framesFor(*value, step_) > engine::limits::kFramesPerCommand)
            return fail("seconds: " + withQuotes(text) + " at a step of " + engine::doubleText(step_) +
                        " s is more than the limit of " + std::to_string(engine::limits::kFramesPerCommand) +
                        " frames per command");
        return Seconds{*value};
    }

    static std::string tooManyFrames(const std::string& text) {
        return "frames: " + withQuotes(text) + " is more than the limit of " +
               std::to_string(engine::limits::kFramesPerCommand) + " frames per command";
    }
    static std::string tooManySeconds(const std::string& text) {
        return "seconds: " + withQuotes(text) + " is more than the limit of " +
               engine::doubleText(engine::limits::kSecondsPerCommand) + " seconds per command";
    }
    // A positive number too large for a double, which reading refuses like bad text.
    static bool isHuge(const std::string& text) {
        // The character test keeps out words that also read as infinity, such as "inf"; those are
        // then reported as not being a number.
        return !text.empty() && text.front() != '-' && text.find_first_not_of("0123456789.eE+-") == std::string::npos &&
               engine::readsAsInfinity(text);
    }

    std::optional<Action> click() {
        if (!arguments(1, 1, "click TARGET")) return std::nullopt;
        std::optional<Target> on = target(words_[1]);
        if (!on) return std::nullopt;
        return Click{std::move(*on)};
    }

    std::optional<Action> slide() {
        if (!arguments(1, 2, "slide TARGET VALUE")) return std::nullopt;
        // The target comes before the value, so when both are bad the message is about the target.
        std::optional<Target> on = target(words_[1]);
        if (!on) return std::nullopt;
        std::optional<float> value = number(words_[2], "slide: the value");
        if (!value) return std::nullopt;
        return Slide{std::move(*on), *value};
    }

    std::optional<Action> ad() {
        if (words_.size() < 2)
            return fail("usage: ad init-fail|load-fail|show-fail ERROR [MESSAGE], or ad skip|click|complete");
        const std::string& kind = words_[1];
        // These three act on the ad that is up and take no further words; the others set up a
        // failure and need the name of an error.
        if (kind == "skip" || kind == "click" || kind == "complete") {
            if (!arguments(2, 0, "ad " + kind)) return std::nullopt;
            return AdAct{kind == "skip" ? AdAction::Skip : kind == "click" ? AdAction::Click : AdAction::Complete};
        }
        if (kind == "init-fail") return adFailure<AdInitFail>(initErrors, "initialisation");
        if (kind == "load-fail") return adFailure<AdLoadFail>(loadErrors, "load");
        if (kind == "show-fail") return adFailure<AdShowFail>(showErrors, "show");
        return fail("unknown ad command " + withQuotes(kind) +
                    " (init-fail, load-fail, show-fail, skip, click, complete)");
    }

    // One body for the three failure commands: Failure is the action to build and all is the list
    // of errors that fits it.
    template <class Failure, class Errors>
    std::optional<Action> adFailure(const Errors& all, std::string_view what) {
        // MESSAGE may be left out: the failure then comes with an empty message.
        if (!arguments(2, words_.size() == 3 ? 1 : 2, "ad " + words_[1] + " ERROR [MESSAGE]")) return std::nullopt;
        // Here there are 3 or 4 words: a line with the error missing or with a fifth word has
        // already been refused with the usage text.
        const auto error = errorNamed(words_[2], all);
        if (!error)
            return fail("unknown " + std::string(what) + " error " + withQuotes(words_[2]) + " (" + errorNames(all) +
                        ")");
        return Failure{*error, words_.size() == 4 ? words_[3] : std::string()};
    }

    std::optional<Action> screenshot() {
        if (!arguments(1, 1, "screenshot FILE")) return std::nullopt;
        return Screenshot{words_[1]};
    }

    std::optional<Action> expect() {
        // Tested before the kind is read, since a bare "expect" has no second word.
        if (words_.size() < 2) return fail("usage: expect WHAT ..., WHAT one of " + std::string(expectations));
        const std::string& kind = words_[1];
        // Opposite kinds share one action with a flag, here and in the two tests below; the flag
        // is true for the positive word.
        if (kind == "active" || kind == "inactive")
            return targetOnly<ExpectActive>("expect " + kind + " TARGET", kind == "active");
        if (kind == "playing" || kind == "not-playing")
            return targetOnly<ExpectPlaying>("expect " + kind + " TARGET", kind == "playing");
        if (kind == "muted" || kind == "unmuted")
            return targetOnly<ExpectMuted>("expect " + kind + " TARGET", kind == "muted");
        if (kind == "scene") {
            if (!arguments(2, 1, "expect scene NAME")) return std::nullopt;
            return ExpectScene{words_[2]};
        }
        if (kind == "value") return expectValue();
        if (kind == "field") return expectField();
        if (kind == "speed") {
            if (!arguments(2, 1, "expect speed VALUE")) return std::nullopt;
            std::optional<float> speed = number(words_[2], "expect speed:");
            if (!speed) return std::nullopt;
            return ExpectSpeed{*speed};
        }
        // The text must be a single word, so a log line with spaces has to be quoted in the
        // script.
        if (kind == "log") {
            if (!arguments(2, 1, "expect log TEXT")) return std::nullopt;
            return ExpectLog{words_[2]};
        }
        if (kind == "no-log") {
            if (!arguments(2, 0, "expect no-log")) return std::nullopt;
            return ExpectNoLog{};
        }
        if (kind == "clip") {
            if (!arguments(2, 2, "expect clip TARGET NAME")) return std::nullopt;
            std::optional<Target> on = target(words_[2]);
            if (!on) return std::nullopt;
            return ExpectClip{std::move(*on), words_[3]};
        }
        if (kind == "volume") {
            if (!arguments(2, 2, "expect volume TARGET VALUE")) return std::nullopt;
            std::optional<Target> on = target(words_[2]);
            if (!on) return std::nullopt;
            std::optional<float> volume = number(words_[3], "expect volume:");
            if (!volume) return std::nullopt;
            return ExpectVolume{std::move(*on), *volume};
        }
        if (kind == "color") return expectColor();
        if (kind == "position") return expectPosition();
        if (kind == "finished" || kind == "not-finished") {
            if (!arguments(2, 1, "expect " + kind + " PLAYER")) return std::nullopt;
            std::optional<int> who = player(words_[2]);
            if (!who) return std::nullopt;
            return ExpectFinished{*who, kind == "finished"};
        }
        if (kind == "winner") {
            if (!arguments(2, 1, "expect winner PLAYER|none")) return std::nullopt;
            // -1 stands for no winner; the players themselves are 0 and 1.
            if (words_[2] == "none") return ExpectWinner{-1};
            std::optional<int> who = player(words_[2]);
            if (!who) return std::nullopt;
            return ExpectWinner{*who};
        }
        return fail("unknown expectation " + withQuotes(kind) + " (" + std::string(expectations) + ")");
    }

    // Expectation must be a type that is built from a target and a bool, in that order.
    template <class Expectation>
    std::optional<Action> targetOnly(const std::string& usage, bool wanted) {
        if (!arguments(2, 1, usage)) return std::nullopt;
        std::optional<Target> on = target(words_[2]);
        if (!on) return std::nullopt;
        return Expectation{std::move(*on), wanted};
    }

    // "Class.field" split at its first dot, the class known.
    std::optional<std::pair<const engine::ClassInfo*, std::string>> classAndName(const std::string& text) {
        // Splits at the first dot, so the class name cannot hold one but the rest can: "Car.a.b"
        // gives the class Car and the name a.b. Nothing before the dot or nothing after it is
        // refused.
        const std::size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            return fail(withQuotes(text) + " is not Class.field");
        const std::string className = text.substr(0, dot);
        const engine::ClassInfo* cls = classes_.find(className);
        if (cls == nullptr) return fail("no class named " + withQuotes(className));
        // The class is a pointer obtained from the registry and ends up in the finished actions,
        // so the registry has to outlive the script.
        return std::pair{cls, text.substr(dot + 1)};
    }

    std::optional<std::string> expectedText(platform::FieldKind kind, const std::string& owner) {
        // Takes the last word of the line, so it suits only commands whose VALUE comes last. The
        // text is checked against the kind of the field but kept as text; the run does the
        // comparison.
        const std::string& text = words_.back();
        if (std::optional<std::string> bad = engine::expectedTextProblem(kind, text))
            return fail(withQuotes(text) + " cannot be a value of " + owner + ": " + *bad);
        return text;
    }

    std::optional<Action> expectValue() {
        if (!arguments(2, 2, "expect value Class.field VALUE")) return std::nullopt;
        auto named = classAndName(words_[2]);
        if (!named) return std::nullopt;
        const auto& [cls, name] = *named;
        // The value found is stored in the action, so the run does not look it up by name again.
        const engine::GlobalInfo* value = cls->global(name);
        if (value == nullptr) return fail(cls->name + " has no process-wide value " + withQuotes(name));
        std::optional<std::string> expected = expectedText(value->kind, words_[2]);
        if (!expected) return std::nullopt;
        return ExpectValue{cls, value, std::move(*expected)};
    }

    std::optional<Action> expectField() {
        if (!arguments(2, 3, "expect field TARGET Class.field VALUE")) return std::nullopt;
        std::optional<Target> on = target(words_[2]);
        if (!on) return std::nullopt;
        auto named = classAndName(words_[3]);
        if (!named) return std::nullopt;
        const auto& [cls, name] = *named;
        const engine::FieldInfo* field = cls->field(name);
        if (field == nullptr) {
            // The name exists but belongs to the class as a whole, not to one object, so the
            // message points to the command that reads it.
            if (cls->global(name) != nullptr)
                return fail(words_[3] + " is a process-wide value: use expect value " + words_[3] + " VALUE");
            return fail(cls->name + " has no field " + withQuotes(name));
        }
        std::optional<std::string> expected = expectedText(field->kind, words_[3]);
        if (!expected) return std::nullopt;
        return ExpectField{std::move(*on), cls, field, std::move(*expected)};
    }

    std::optional<Action> expectColor() {
        if (!arguments(2, 5, "expect color TARGET R G B A")) return std::nullopt;
        std::optional<Target> on = target(words_[2]);
        if (!on) return std::nullopt;
        // parseColor takes the four channels as one text. The count of 5 arguments checked above
        // makes the words up to index 6 present.
        const std::string channels = words_[3] + ' ' + words_[4] + ' ' + words_[5] + ' ' + words_[6];
        const std::optional<platform::Color> color = engine::parseColor(channels);
        if (!color) return fail("expect color: " + withQuotes(channels) + " is not four numbers R G B A");
        return ExpectColor{std::move(*on), *color};
    }

    const std::vector<std::string>& words_;
    const engine::ClassRegistry& classes_;
    // Used only to work out how many frames a "seconds" line would run; it must be the step the
    // run will use.
    double step_;
    std::string problem_;
};

// Whether a command acts on a started app; the others may come before start.
bool needsStart(const Action& action) {
    // Lists the exceptions, so a new kind of action needs start unless it is added here. The ones
    // listed work without an active scene, which the Runner dereferences without a check in its
    // other commands.
    return !std::holds_alternative<Start>(action) && !std::holds_alternative<AdInitFail>(action) &&
           !std::holds_alternative<AdLoadFail>(action) && !std::holds_alternative<AdShowFail>(action) &&
           !std::holds_alternative<ExpectValue>(action) && !std::holds_alternative<ExpectSpeed>(action) &&
           !std::holds_alternative<ExpectLog>(action) && !std::holds_alternative<ExpectNoLog>(action);
}

}  // namespace

// Rounds up, so that the frames cover at least the time asked for: 2.5 steps become 3 frames, and
// 0 seconds give 0. The step must be above zero.
std::uint64_t framesFor(double seconds, double step) {
    const double exact = seconds / step;
    constexpr double countLimit = 18446744073709549568.0;  // the largest double below 2^64
    // Converting a double too large for the integer type is undefined, so such counts become the
    // largest integer, which the parser then refuses as over the limit. The negated test sends a
    // NaN the same way.
    if (!(exact < countLimit)) return std::numeric_limits<std::uint64_t>::max();
    // The small allowance absorbs the rounding of the division: a quotient of 60.00000000000001
    // has 0.00000006 taken off and gives 60 frames, not 61. It grows with the quotient, as the
    // rounding error does.
    return static_cast<std::uint64_t>(std::ceil(exact - 1e-9 * std::max(1.0, exact)));
}

ScriptSource readScriptSource(std::istream& in) {
    // In pieces, so that memory follows the script's size; one byte past the limit
    // tells a script at the limit from a longer one.
    constexpr std::size_t limit = engine::limits::kScriptBytes;
    // An empty problem means the text was read; a script with no bytes at all is also a success.
    ScriptSource source;
    char piece[16 * 1024];
    // A read that meets the end of the input sets the stream's fail state and ends the loop. The
    // length test stops an endless input once the limit is passed, at most one piece beyond it.
    while (in && source.text.size() <= limit) {
        in.read(piece, sizeof piece);
        // The last piece is usually short, so the count comes from gcount() and not from the size
        // of the buffer.
        source.text.append(piece, static_cast<std::size_t>(in.gcount()));
    }
    // Only bad() signals a real reading error; the fail and end states are set after every normal
    // read to the end.
    if (in.bad()) return {"", "cannot be read"};
    if (source.text.size() > limit)
        return {"", "is larger than the limit of " + std::to_string(limit) + " bytes for a script"};
    return source;
}

ScriptSource readScriptFile(const std::string& path) {
    std::error_code error;
    // Tested first because some systems open a folder as if it were a file and fail only on
    // reading. With the error code, a path that does not exist gives false instead of throwing and
    // is reported by the open below.
    if (std::filesystem::is_directory(path, error)) return {"", "is a folder, not a script"};
    // Binary, so that line endings arrive unchanged; parseScript handles all their forms itself.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {"", "cannot be read"};
    return readScriptSource(file);
}

// An empty result can mean a blank line, a comment or an unclosed quote, so the caller has to look
// at problem first.
std::vector<std::string> splitWords(std::string_view line, std::string& problem) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        // A # starts a comment only where a word would begin: "a #b" is one word and a comment,
        // while "a#b" is a single word.
        if (i == line.size() || line[i] == '#') return words;
        std::string word;
        bool inQuotes = false;
        // Quotes switch blanks on and off as part of a word rather than delimiting it: ab"c d"e is
        // the one word "abc de", and a pair of quotes with nothing between them is an empty word.
        for (; i < line.size() && (inQuotes || !isBlank(line[i])); ++i) {
            const char c = line[i];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (inQuotes && c == '\\' && i + 1 < line.size()) {
                // Moves to the last character that was used, and the loop's own step goes past it.
                // For \n that is 1 and then 1 more. Outside quotes a backslash is an ordinary
                // character.
                i += escaped(line.substr(i + 1), word);
            } else {
                word += c;
            }
        }
        if (inQuotes) {
            problem = "a quote is not closed";
            return {};
        }
        words.push_back(std::move(word));
    }
}

std::string Script::text(const Command& command) const {
    std::string problem;
    // The line is split again instead of being stored twice. The problem is ignored, because a
    // line became a command only after it had split without one.
    return commandText(splitWords(std::string_view(source).substr(command.offset, command.length), problem));
}

ParsedScript parseScript(std::string text, std::string file, const engine::ClassRegistry& classes, double step) {
    ParsedScript parsed;
    parsed.script.file = std::move(file);
    // Moved in before any view of it is taken: from here on source, line and the offsets all refer
    // to this string, which must not change.
    parsed.script.source = std::move(text);
    std::string_view source = parsed.script.source;
    const std::string& name = parsed.script.file;
    // The line of the first valid start, or 0 for none yet; line numbers begin at 1, so 0 is free
    // for that.
    int startedAt = 0;
    int number = 0;
    while (!source.empty()) {
        ++number;
        // Without a further line ending find_first_of gives npos, and min turns that into the rest
        // of the text.
        const std::size_t end = std::min(source.find_first_of("\r\n"), source.size());
        const std::string_view line = source.substr(0, end);
        // A \r, a \n and the two together each end one line. Taking the pair as two endings would
        // count an empty line between them and put later line numbers off.
        const bool crLf = source.substr(end).starts_with("\r\n");
        // The last line may have no ending to remove, and the bound keeps the view from being cut
        // past its end. For "a\r\nb" the first pass removes 3 characters and the second 1, not 2.
        source.remove_prefix(std::min(end + (crLf ? 2 : 1), source.size()));

        auto report = [&](const std::string& problem) {
            // Beyond the limit only the count goes up, so a file that is not a script at all does
            // not flood the output, and the caller can still say how many more there were.
            if (parsed.errors.size() < engine::limits::kScriptProblemsShown)
                parsed.errors.push_back(name + ':' + std::to_string(number) + ": " + problem);
            else
                ++parsed.errorsNotShown;
        };
        std::string problem;
        const std::vector<std::string> words = splitWords(line, problem);
        if (!problem.empty()) {
            report(problem);
            continue;
        }
        if (words.empty()) continue;
        LineParser parser(words, classes, step);
        std::optional<Action> action = parser.parse();
        if (!action) {
            report(parser.problem());
            continue;
        }
        // Only a start that parsed counts. A second one is an error and is not added to the
        // commands.
        if (std::holds_alternative<Start>(*action)) {
            if (startedAt != 0) {
                report("the app is already started, at line " + std::to_string(startedAt));
                continue;
            }
            startedAt = number;
        } else if (startedAt == 0 && needsStart(*action)) {
            // For expect the kind is named too, since some kinds may come before start and others
            // not. The second word is there, because a bare "expect" does not parse.
            report(words[0] + (words[0] == "expect" ? ' ' + words[1] : std::string()) +
                   " needs the app started: put start before it");
            continue;
        }
        // An offset rather than a pointer or view: the string may move with the script, and a
        // short string keeps its characters inside the object, so a pointer could dangle. The size
        // limit on scripts has to stay within 32 bits.
        const auto offset = static_cast<std::uint32_t>(line.data() - parsed.script.source.data());
        parsed.script.commands.push_back({number, offset, static_cast<std::uint32_t>(line.size()), std::move(*action)});
    }
    // The commands of the good lines are returned even when others were bad, so the caller must
    // look at errors before it runs the script.
    return parsed;
}

}  // namespace app
