// --check of 1,000 theme files (bench_support::DebianThemeFixture), each a
// whole process as a script or CI runs it, against --convert of the same
// files to gpl, file by file in turn: within 1.2x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "debian_theme_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const bench_support::DebianThemeFixture& Fixture() {
  static const bench_support::DebianThemeFixture fixture;
  return fixture;
}

// fork to reaped, in a session of its own without a terminal, standard
// output and error to /dev/null; the exit code in *code.
Clock::duration Run(const std::vector<std::string>& args, int* code) {
  std::vector<std::string> a = args;
  std::vector<char*> argv;
  for (auto& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  char* envp[] = {nullptr};
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    setsid();
    const int null = open("/dev/null", O_RDWR);
    if (null < 0) _exit(126);
    for (int std = 0; std < 3; ++std) dup2(null, std);
    execve(argv[0], argv.data(), envp);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const auto took = Clock::now() - start;
  *code = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
  return took;
}

void BM_CheckAgainstConvert(benchmark::State& state) {
  const auto& fixture = Fixture();
  if (!fixture.Ready()) return state.SkipWithError("no Debian themes: apt-get install foot-themes tilix-common");
  Clock::duration checking{}, converting{};
  int failing = 0;
  for (auto _ : state) {
    Clock::duration round{};
    for (size_t i = 0; i < fixture.Files().size(); ++i) {
      const std::string& file = fixture.Files()[i];
      const std::vector<std::string> check = {KELVARO_BINARY, "--check", file};
      const std::vector<std::string> convert = {KELVARO_BINARY, "--convert", file, "--to", "gpl"};
      int checked = 0, converted = 0;
      // Each goes first every other file, so neither pays for a busy moment alone.
      if (i % 2) converting += Run(convert, &converted);
      const Clock::duration took = Run(check, &checked);
      if (i % 2 == 0) converting += Run(convert, &converted);
      checking += took;
      round += took;
      if (checked > 1 || converted != 0) return state.SkipWithError(("a run failed on " + file).c_str());
      failing += checked;
    }
    state.SetIterationTime(Seconds(round));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["check_ms"] = Seconds(checking) * 1e3 / n;
  state.counters["convert_gpl_ms"] = Seconds(converting) * 1e3 / n;
  state.counters["ratio"] = Seconds(checking) / Seconds(converting);
  state.counters["failing"] = failing / n;
}
BENCHMARK(BM_CheckAgainstConvert)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
