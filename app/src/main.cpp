/*
 * Parses the command line into one Options, loads the content folder and hands both to the command
 * the user named. The file builds two programs: with GARAGE_WINDOW_PROGRAM it can open windows
 * itself, and without it play and run --window are passed on to the window program before any
 * content is loaded. Class registry and content are made once in main and lent by reference to
 * run, inspect and play, so they have to outlive those calls. Problems go to standard error, and
 * the value each path returns becomes the exit status.
 */
#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/check.h"
#include "app/content_location.h"
#include "app/game_classes.h"
#include "app/inspect.h"
#include "app/runner.h"
#include "app/script.h"
#include "app/version.h"
#include "engine/content.h"
#include "engine/engine.h"
#include "engine/field_text.h"
#include "engine/limits.h"
#if defined(GARAGE_WINDOW_PROGRAM)
#include "frontend/frontend.h"
#elif defined(GARAGE_HAS_WINDOW_PROGRAM)
#include "app/window_program.h"
#endif

namespace {

// Bad input of any kind: options, content, script, or a command that cannot be done.
constexpr int statusBadInput = 2;
#ifdef GARAGE_WINDOW_PROGRAM
// What the desktop calls the game's window (only the program with a window has one).
constexpr const char* kWindowTitle = "Garage";
#endif

// These keys have to match the list that addPlatformOption accepts, because chosenPlatform looks a
// name up with at(), which throws for a missing key. The play command also searches the map
// backwards, from value to name.
const std::map<std::string, platform::RuntimePlatform> platformNames = {
    {"android", platform::RuntimePlatform::Android},
    {"iphone", platform::RuntimePlatform::IPhonePlayer},
    {"desktop", platform::RuntimePlatform::Desktop},
};

// One set of fields serves all the subcommands. CLI11 keeps references to them and fills them in
// during parse, so the object must live until parsing is done. The optional fields tell an option
// left out from one given, which is how the host's platform and the system's language come in as
// defaults.
struct Options {
    std::optional<std::string> content;
    std::string script;
    std::string scene;
    std::optional<std::string> platform;
    // Real seconds per frame. At this default a script line of "seconds 2" becomes 120 frames.
    double step = 1.0 / 60.0;
    bool trace = false;
    bool window = false;
    std::string record;
    std::optional<std::string> language;
};

// The subcommands that take a content folder bind the same field; exactly one subcommand can be
// given, so they do not overwrite each other.
void addContentOption(CLI::App& command, Options& options) {
    command.add_option("--content", options.content, "content folder to load instead of the shipped one");
}

void addPlatformOption(CLI::App& command, Options& options) {
    command
        .add_option("--platform", options.platform, "the platform the game believes it runs on (default: the host's)")
        ->check(CLI::IsMember({"android", "iphone", "desktop"}));
}

// Returns the option so that run can make it depend on --window; play has a window anyway and
// ignores the result.
CLI::Option* addLanguageOption(CLI::App& command, Options& options) {
    return command.add_option("--lang", options.language,
                              "the language of the window's texts, e.g. en or tr (default: the system's)");
}

// Where this program finds the installed content (the build defines the two for
// each program).
app::InstalledContent installedContent() {
    return {GARAGE_CONTENT_BESIDE_EXECUTABLE, GARAGE_INSTALLED_CONTENT};
}

std::string versionText() {
    // Held in a string so that a build with no commit recorded can be tested with empty(); the
    // parentheses are then left out as well.
    const std::string commit = GARAGE_COMMIT;
    return std::string("garage ") + GARAGE_VERSION + (commit.empty() ? "" : " (commit " + commit + ")");
}

// After the options in --help: what a player or a packager looks for first. The
// manual, garage(6), says it all.
std::string helpFooter() {
    return "Content folder, the first of:\n  " + app::contentLookupOrder(installedContent()) +
           "\n"
           "Exit status: 0 all went well; 1 an expectation of the script failed (run); 2 bad input:\n"
           "  an option, a script or content file, no content found, or no display for the window.\n"
           "Controls (play): the mouse or touch; Tab and the arrow keys move the focus, Enter or Space\n"
           "  presses; 1, 2, 3 start a level; Escape goes back; F1 shows the controls; F11 full screen;\n"
           "  F12 a screenshot; Ctrl+C or the close button quits.\n"
           "See man 6 garage.";
}

platform::RuntimePlatform chosenPlatform(const Options& options) {
    // The lookup cannot miss for a parsed command line, since the option's check has already
    // refused other names. Without the option the host decides.
    return options.platform ? platformNames.at(*options.platform) : engine::hostPlatform();
}

// The steps go from cheap to visible: read the script, parse all of it, then open a window, then
// run. A script with a bad line therefore ends with status 2 before a window appears or a frame is
// run.
int run(const Options& options, const engine::Content& content, const engine::ClassRegistry& classes) {
    app::ScriptSource source =
        options.script == "-" ? app::readScriptSource(std::cin) : app::readScriptFile(options.script);
    if (!source.problem.empty()) {
        std::cerr << "garage run: the script " << options.script << ' ' << source.problem << '\n';
        return statusBadInput;
    }
    // The text is moved into the parsed script, which keeps it to quote commands in later
    // messages; source.text must not be used after this. The step goes in because the parser
    // checks "seconds" lines against the limit on frames.
    const app::ParsedScript parsed = app::parseScript(
        std::move(source.text), options.script == "-" ? "stdin" : options.script, classes, options.step);
    if (!parsed.errors.empty()) {
        for (const std::string& error : parsed.errors) std::cerr << error << '\n';
        if (parsed.errorsNotShown > 0) std::cerr << "and " << parsed.errorsNotShown << " more bad lines\n";
        return statusBadInput;
    }
    app::RunOptions runOptions;
    runOptions.platform = chosenPlatform(options);
    runOptions.step = options.step;
    runOptions.trace = options.trace;
#ifdef GARAGE_WINDOW_PROGRAM
    // Declared outside the block below because runOptions carries only a raw pointer to it: the
    // presenter has to stay alive until runScript returns.
    std::unique_ptr<engine::Presenter> window;
    if (options.window) {
        std::string problem;
        std::vector<std::string> warnings;
        frontend::WindowOptions windowOptions;
        windowOptions.title = kWindowTitle;
        windowOptions.platform = runOptions.platform;
        windowOptions.language = options.language;
        window = frontend::openWindowPresenter(content, windowOptions, problem, warnings);
        // Printed before the null check, so warnings are seen even when the window could not be
        // opened.
        for (const std::string& warning : warnings) std::cerr << "garage run --window: " << warning << '\n';
        if (window == nullptr) {
            std::cerr << "garage run --window: " << problem << '\n';
            return statusBadInput;
        }
        runOptions.presenter = window.get();
    }
#endif
    // The enumerator's number is the exit status, so the values of RunResult must stay in step
    // with the statuses that helpFooter promises.
    return static_cast<int>(app::runScript(parsed.script, content, classes, runOptions, std::cout, std::cerr));
}

int inspect(const Options& options, const engine::Content& content) {
    // inspectScene prints to standard output and returns a text only when something went wrong; an
    // empty optional means success.
    if (std::optional<std::string> problem = app::inspectScene(content, options.scene, std::cout)) {
        std::cerr << "garage inspect: " << *problem << '\n';
        return statusBadInput;
    }
    return 0;
}

#ifdef GARAGE_WINDOW_PROGRAM
int play(const Options& options, const engine::Content& content, const engine::ClassRegistry& classes) {
    frontend::WindowOptions window;
    window.title = kWindowTitle;
    window.platform = chosenPlatform(options);
    window.record = options.record;
    // Turns the platform back into its option name for the recording. The result is dereferenced
    // without a check, so every platform that chosenPlatform can return needs an entry in
    // platformNames.
    const auto platformName = std::find_if(platformNames.begin(), platformNames.end(),
                                           [&](const auto& entry) { return entry.second == window.platform; });
    // The platform is written out even when the player gave none, so that a replay on another kind
    // of host still believes it runs on this one.
    window.replayArguments = "--platform " + platformName->first;
    if (options.content) window.replayArguments += " --content " + *options.content;
    window.language = options.language;
    return frontend::playInWindow(content, classes, window);
}
#else
// The headless program has no window of its own: a command that needs one goes to
// the window program, with the same command line.
int handOverToWindow([[maybe_unused]] char** argv, bool play) {
    // The name of the command as the user typed it, to lead whichever message follows. Both ways
    // through this function end in status 2, because a successful hand-over does not come back.
    const char* command = play ? "garage play" : "garage run --window";
#ifdef GARAGE_HAS_WINDOW_PROGRAM
    const std::string problem = app::runWindowProgram(argv);  // returns only when it could not
    std::cerr << command << ": " << problem << '\n';
#else
    std::cerr << command << ": this build has no window; configure it with -DGARAGE_FRONTEND=ON"
              << (play ? ", or use garage run\n" : "\n");
#endif
    return statusBadInput;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the first input or output on the standard streams; changing it later has
    // no dependable effect.
    std::ios::sync_with_stdio(false);
    Options options;
    CLI::App cli{"garage: a small driving game, in a window or headless"};
    // Exactly one subcommand: none at all, or two, is a parse error. The dispatch at the end of
    // main relies on it.
    cli.require_subcommand(1);
    cli.set_version_flag("--version", versionText(), "print the version and the commit it was built from");
    cli.footer(helpFooter());

    CLI::App& runCommand = *cli.add_subcommand("run", "run a script headless and print what happens");
    runCommand.add_option("SCRIPT", options.script, "the script, or - for standard input")->required();
    addPlatformOption(runCommand, options);
    runCommand.add_flag("--trace", options.trace, "print every event, each led by its frame number");
    CLI::Option* window =
        runCommand.add_flag("--window", options.window,
                            "show the frames in a window at the script's own pace, which also takes the screenshots");
    // With needs(), giving --lang without --window is a parse error, since only a window shows the
    // translated texts.
    addLanguageOption(runCommand, options)->needs(window);
    runCommand.add_option("--step", options.step, "real seconds per frame")
        ->check(CLI::Validator(
            [](const std::string& text) {
                // CLI11 takes an empty string as accepted and any other text as the error to
                // print. "abc", "0", "-1" and "inf" fail the first test; a positive number outside
                // the engine's limits gets the second message, which names them. What passes is
                // above zero, as framesFor needs for its division.
                double value = 0;
                const bool number = CLI::detail::lexical_cast(text, value) && std::isfinite(value) && value > 0;
                if (!number) return "expected a number of seconds above 0, not " + text;
                if (value < engine::limits::kSmallestStep || value > engine::limits::kLargestStep)
                    return "a step of " + text + " s is outside the limits of " +
                           engine::doubleText(engine::limits::kSmallestStep) + " to " +
                           engine::doubleText(engine::limits::kLargestStep) + " s";
                return std::string();
            },
            "SECONDS > 0"))
        ->capture_default_str();
    addContentOption(runCommand, options);

    CLI::App& inspectCommand = *cli.add_subcommand("inspect", "print a scene's objects, components and fields");
    inspectCommand.add_option("SCENE", options.scene, "a scene name of the build list")->required();
    addContentOption(inspectCommand, options);

    CLI::App& checkCommand = *cli.add_subcommand("check", "check every content file");
    addContentOption(checkCommand, options);

    CLI::App& playCommand = *cli.add_subcommand("play", "open the game in a window");
    addPlatformOption(playCommand, options);
    addLanguageOption(playCommand, options);
    addContentOption(playCommand, options);
    playCommand.add_option("--record", options.record,
                           "write the session as a garage run script that replays it, frame for frame");

    // CLI11 would call an unknown subcommand a missing one.
    const auto isSubcommand = [&cli](const std::string& word) {
        // Given a filter, get_subcommands searches all the declared subcommands, not just those
        // parsed, so this works before parse.
        return !cli.get_subcommands([&word](CLI::App* command) { return command->check_name(word); }).empty();
    };
    // Words that start with a dash are left to CLI11, so --help and --version still work. An empty
    // first argument counts as an unknown subcommand, its first character being the terminating
    // zero.
    if (argc > 1 && argv[1][0] != '-' && !isSubcommand(argv[1])) {
        std::cerr << "unknown subcommand " << argv[1] << " (run, inspect, check, play)\n"
                  << "Run with --help for more information.\n";
        return statusBadInput;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 reports --help and --version as parse errors with code 0, and exit() prints their
        // text. Its various other codes are folded into the single status for bad input.
        return cli.exit(error) == 0 ? 0 : statusBadInput;
    }

#ifndef GARAGE_WINDOW_PROGRAM
    // After parsing, so that a wrong option is reported here, and before loading, so that the
    // content is not read by two programs in turn.
    if (playCommand.parsed() || (runCommand.parsed() && options.window))
        return handOverToWindow(argv, playCommand.parsed());
#endif
    try {
        // Declared before the content that is loaded with it, and so destroyed after it.
        const engine::ClassRegistry classes = app::allClasses();
        const app::ContentLocation location =
            app::locateContent(app::contentPlaces(options.content, installedContent()));
        if (!location.folder) {
            std::cerr << "garage: no content folder found; looked at\n"
                      << location.looked << "give one with --content DIR or GARAGE_CONTENT=DIR\n";
            return statusBadInput;
        }
        std::unique_ptr<engine::Content> content;
        // A mistake in a content file is the user's to mend and is printed as it stands. Any other
        // exception reaches the outer handler, which calls it an internal error.
        try {
            content = engine::Content::load(*location.folder, classes);
        } catch (const engine::ContentError& error) {
            std::cerr << engine::shownText(error.what()) << '\n';
            return statusBadInput;
        }
        if (runCommand.parsed()) return run(options, *content, classes);
        if (inspectCommand.parsed()) return inspect(options, *content);
#ifdef GARAGE_WINDOW_PROGRAM
        if (playCommand.parsed()) return play(options, *content, classes);
#endif
        // Only check is left at this point. Loading was the check itself: a bad file has already
        // returned status 2, so what remains is to print the summary.
        app::printContentSummary(*content, std::cout);
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "garage: internal error: " << error.what() << '\n';
        return statusBadInput;
    }
}
