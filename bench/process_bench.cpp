// `garage run` as a user starts it: a whole process, from exec to exit. Start to
// first frame, the menu frames per second over a 2-million-frame session, and the
// process's own peak resident memory (the kernel's account of it, through
// process_probe.cpp).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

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

// Runs `PROGRAM ARGS...` under the process probe, which times it and reads its peak
// memory; throws unless it exits with 0.
ProcessRun runProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string command = "'" GARAGE_PROCESS_PROBE "' '" + program + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    FILE* probe = ::popen(command.c_str(), "r");
    if (probe == nullptr) throw std::runtime_error("cannot start " GARAGE_PROCESS_PROBE);
    ProcessRun run;
    int status = -1;
    const int read = std::fscanf(probe, "%lf %lf %d", &run.seconds, &run.peakResidentKilobytes, &status);
    ::pclose(probe);
    if (read != 3 || status != 0) throw std::runtime_error(command + " failed");
    return run;
}

ProcessRun runGarage(const std::vector<std::string>& args) {
    return runProgram(GARAGE_EXE, args);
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

// Start to first frame as a player meets it, every time: read and check every
// content file, load the menu, run one frame, exit.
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

// The floor of every row above: starting and ending a process that does nothing, on
// this machine at this moment (a busy machine makes every start slower).
void BM_ProcessFloorTrue(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runProgram("/bin/true", {}).seconds);
}
BENCHMARK(BM_ProcessFloorTrue)->UseManualTime()->Unit(benchmark::kMillisecond);

// `garage --help`: what loading the program and its libraries costs by itself.
void BM_GarageHelp(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(runGarage({"--help"}).seconds);
}
BENCHMARK(BM_GarageHelp)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
