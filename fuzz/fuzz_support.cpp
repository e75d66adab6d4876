/*
 * Gives the fuzz harnesses a content folder inside a temporary scratch folder, and checks how
 * loading from it ends. The wrappers at the bottom stand in for the C library's open functions and
 * hand paths to noteOpen before passing the call on. While the watching flag is set, the first
 * path outside the content folder lands in escapedPath, which loadChecked and openedOutside read
 * once their work is done. Both clear it before they raise the flag, so one result does not leak
 * into the next.
 */
#include "fuzz_support.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>
#include <system_error>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include "app/game_classes.h"

namespace fuzz {

namespace {

// Set while the loader runs: every path opened then must lie in the content folder.
bool watching = false;
// First offending path since the last clear, spelled as the caller gave it; empty means none was
// seen.
std::string escapedPath;

// Both sides end in a slash so that whole folder names are compared: with the folder
// /tmp/g/content, /tmp/g/content/a.json passes and /tmp/g/content2/a.json does not, though it
// begins with the same letters.
bool insideContent(const char* path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error).lexically_normal();
    // Follows symbolic links in the part of the path that exists, so a link inside the folder is
    // judged by its target. If that fails, the plain normalized path is judged instead.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, error);
    if (!error) full = resolved;
    const std::string folder = contentFolder().string() + '/';
    const std::string text = full.string() + '/';
    return text.compare(0, folder.size(), folder) == 0;
}

void noteOpen(const char* path) {
    if (!watching || path == nullptr) return;
    watching = false;  // the checks themselves may open files
    if (!insideContent(path) && escapedPath.empty()) escapedPath = path;
    watching = true;
}

// RTLD_NEXT skips this program's own definition and finds the one after it in search order; a
// wrapper that called its function by name would call itself without end.
template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Aborts instead of throwing, so that no catch block around the work can swallow a broken promise.
void require(bool held, std::string_view what) {
    if (held) return;
    std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "garage-fuzz-XXXXXX").string();
        require(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        // mkdtemp has filled in the X's of pattern by now. The canonical form matters because
        // insideContent compares resolved paths with this one, and a temporary folder behind a
        // symbolic link would not match.
        const std::filesystem::path made = std::filesystem::canonical(pattern);
        // Readable and well-formed, so that a loader that reached it would succeed.
        std::ofstream(made / "outside.json") << R"({ "objects": [], "wave": "sine", "notes": ["C4"] })";
        std::filesystem::create_directories(made / "content");
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(scratch(), error);
        });
        return made;
    }();
    return folder;
}

const std::filesystem::path& contentFolder() {
    static const std::filesystem::path folder = scratch() / "content";
    return folder;
}

// Keeps the folder itself, since contentFolder makes it only once.
void clearContent() {
    for (const auto& entry : std::filesystem::directory_iterator(contentFolder()))
        std::filesystem::remove_all(entry.path());
}

void writeFile(const std::filesystem::path& relative, std::string_view text) {
    const std::filesystem::path file = contentFolder() / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so a load that follows finds the
    // text flushed; binary mode keeps the input's bytes as they are.
    std::ofstream(file, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
}

const engine::ClassRegistry& gameClasses() {
    static const engine::ClassRegistry classes = app::allClasses();
    return classes;
}

// With "scenes/s.json:3:7: bad value" the pattern matches. With "clips/a.json: not found" it does
// not, and the text before the first ": " is looked up in the content folder: the message passes
// only if no regular file has that name.
bool namesFilePlace(std::string_view message) {
    static const std::regex place(R"(^[^:\n]+:[0-9]+:[0-9]+: )");
    if (std::regex_search(message.begin(), message.end(), place)) return true;
    // A file that is not there has no place to point into: then its name alone.
    const std::size_t colon = message.find(": ");
    if (colon == std::string_view::npos || colon == 0) return false;
    std::error_code error;
    return !std::filesystem::is_regular_file(contentFolder() / std::string(message.substr(0, colon)), error);
}

std::string openedOutside(const std::function<void()>& work) {
    contentFolder();  // made before the watch starts, as making it opens files
    escapedPath.clear();
    watching = true;
    work();
    watching = false;
    return escapedPath;
}

// Without this check, wrappers that were not linked in would let loadChecked pass while seeing
// nothing. It leaves build.json behind in the content folder.
void checkTheWatch() {
    const std::string seen = openedOutside([] { std::ifstream(scratch() / "outside.json").get(); });
    require(seen == (scratch() / "outside.json").string(), "the watch sees a file opened outside the content folder");
    writeFile("build.json", "{}");
    const std::string none = openedOutside([] { std::ifstream(contentFolder() / "build.json").get(); });
    require(none.empty(), "the watch lets a file inside the content folder pass");
}

std::unique_ptr<engine::Content> loadChecked() {
    contentFolder();
    escapedPath.clear();
    std::unique_ptr<engine::Content> content;
    std::string refusal;
    watching = true;
    try {
        content = engine::Content::load(contentFolder(), gameClasses());
    } catch (const engine::ContentError& error) {
        // Copied out because the check on the message comes after the handler, once the watch is
        // off.
        refusal = error.what();
    } catch (const std::exception& error) {
        watching = false;
        require(false, std::string("only the loader's own errors escape, not: ") + error.what());
    }
    watching = false;
    // Tested before the message, so an escape stops the run whether the load succeeded or was
    // refused.
    require(escapedPath.empty(), "nothing outside the content folder is opened, but " + escapedPath + " was");
    // A load that returned null without throwing also stops here, as the empty refusal names no
    // place.
    if (content == nullptr) require(namesFilePlace(refusal), "a refusal names FILE:LINE:COLUMN: " + refusal);
    return content;
}

}  // namespace fuzz

// Every way this process opens a file passes the watch first.
extern "C" {

// The path is noted before the real call, so an attempt counts even when the open fails. The real
// function is looked up once, on first use.
FILE* fopen(const char* path, const char* mode) {
    fuzz::noteOpen(path);
    static const auto real = fuzz::next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
    fuzz::noteOpen(path);
    static const auto real = fuzz::next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

int open(const char* path, int flags, ...) {
    fuzz::noteOpen(path);
    va_list rest;
    va_start(rest, flags);
    const auto mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
    static const auto real = fuzz::next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
    fuzz::noteOpen(path);
    va_list rest;
    va_start(rest, flags);
    const auto mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
    static const auto real = fuzz::next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
    // Relative to another folder descriptor: one the loader opened itself, which the watch saw.
    if (folder == AT_FDCWD || path[0] == '/') fuzz::noteOpen(path);
    va_list rest;
    va_start(rest, flags);
    const auto mode = static_cast<mode_t>(va_arg(rest, int));
    va_end(rest);
    static const auto real = fuzz::next<int (*)(int, const char*, int, ...)>("openat");
    return real(folder, path, flags, mode);
}
}
