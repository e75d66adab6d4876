// `garage run` as a user starts it: a whole process, from exec to exit. Start to
// first frame, the menu frames per second over a 2-million-frame session, and the
// process's own peak resident memory (the kernel's account of the child).

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ProcessRun {
    double seconds = 0;
    double peakResidentKilobytes = 0;
};

// A script file that lives as long as the benchmark.
class ScriptFile {
public:
    ScriptFile(const std::string& name, const std::string& text)
        : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".garage")) {
        std::ofstream(path_) << text;
    }
    ~ScriptFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs `garage ARGS...` with its output thrown away; throws unless it exits with 0.
ProcessRun runGarage(std::vector<std::string> args) {
    args.insert(args.begin(), GARAGE_EXE);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, GARAGE_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " GARAGE_EXE);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) throw std::runtime_error("lost the garage process");
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("garage run failed");
    return {std::chrono::duration<double>(end - begin).count(), static_cast<double>(usage.ru_maxrss)};
}

void runScriptProcess(benchmark::State& state, const ScriptFile& script, double frames) {
    double peak = 0;
    for (auto _ : state) {
        const ProcessRun run = runGarage({"run", script.path().string()});
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakResidentKilobytes);
    }
    state.counters["max_rss_kB"] = peak;
    if (frames > 1)
        state.counters["frames_per_second"] =
            benchmark::Counter(frames * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Start to first frame: read and check the shipped content, load the menu, run one
// frame, exit.
void BM_GarageRunStartToFirstFrame(benchmark::State& state) {
    const ScriptFile script("first-frame", "start\nframes 1\n");
    runScriptProcess(state, script, 1);
}
BENCHMARK(BM_GarageRunStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A 2-million-frame session of the menu: frames per second and peak memory.
void BM_GarageRun2MMenuFrames(benchmark::State& state) {
    const ScriptFile script("two-million", "start\nframes 2000000\n");
    runScriptProcess(state, script, 2e6);
}
BENCHMARK(BM_GarageRun2MMenuFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// `garage --help`: what loading the program and its libraries costs by itself.
void BM_GarageHelp(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runGarage({"--help"}).seconds);
}
BENCHMARK(BM_GarageHelp)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
