// Reading a directory into the file list, against the bare host loop it
// rests on (readdir and a stat of each entry) over the same folder of
// 10,000 files and 100 subdirectories; and one type-ahead key in a list of
// 10,000 entries against one in a list of 100.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/file_list_box.h"
#include "dos/dos.h"
#include "framework/event.h"

namespace {

constexpr int kBigFiles = 10000, kBigDirs = 100;
constexpr int kSmallFiles = 90, kSmallDirs = 9;  // with "..", 100 entries

// C: over a temporary folder holding BIG and SMALL. File names start with
// every letter in turn, so a first letter lands anywhere in the list.
class Folders {
 public:
  Folders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvscanXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    Fill("big", kBigFiles, kBigDirs);
    Fill("small", kSmallFiles, kSmallDirs);
    std::string error;
    if (!dos_.Configure("C=" + root_, root_, &error)) throw std::runtime_error("DOS set-up failed: " + error);
  }
  ~Folders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string HostPath(const char* folder) const { return root_ + "/" + folder; }
  dos::Dos& Dos() { return dos_; }

 private:
  void Fill(const char* folder, int files, int dirs) {
    const std::string base = HostPath(folder);
    if (mkdir(base.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + base);
    char name[32];
    for (int k = 0; k < files; ++k) {
      std::snprintf(name, sizeof name, "%c%05d.pal", 'a' + k % 26, k);
      const int fd = open((base + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("cannot create " + std::string(name));
      if (write(fd, "0123456789abcdef", 16) != 16) throw std::runtime_error("cannot write " + std::string(name));
      close(fd);
    }
    for (int k = 0; k < dirs; ++k) {
      std::snprintf(name, sizeof name, "dir%03d", k);
      if (mkdir((base + "/" + name).c_str(), 0755) != 0) throw std::runtime_error("cannot create " + std::string(name));
    }
  }

  std::string root_;
  dos::Dos dos_;
};

Folders& TheFolders() {
  static Folders folders;
  return folders;
}

void BM_ScanDirectory(benchmark::State& state) {
  TFileListBox list(TheFolders().Dos(), TRect(0, 0, 31, 8), nullptr);
  for (auto _ : state) {
    list.ScanDirectory("C:\\BIG\\*.PAL");
    if (list.range != kBigFiles + kBigDirs + 1) state.SkipWithError("the list is not complete");
  }
  state.SetItemsProcessed(state.iterations() * (kBigFiles + kBigDirs));
}
BENCHMARK(BM_ScanDirectory)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ReaddirStat(benchmark::State& state) {
  const std::string folder = TheFolders().HostPath("big");
  for (auto _ : state) {
    int found = 0;
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
      state.SkipWithError("opendir failed");
      return;
    }
    while (const dirent* e = readdir(dir)) {
      struct stat st {};
      if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0) {
        benchmark::DoNotOptimize(st.st_mtime);
        ++found;
      }
    }
    closedir(dir);
    if (found != kBigFiles + kBigDirs + 2) state.SkipWithError("not every entry was found");
  }
  state.SetItemsProcessed(state.iterations() * (kBigFiles + kBigDirs));
}
BENCHMARK(BM_ReaddirStat)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The bare loop over BIG once; false when an entry is missing.
bool ReaddirStatOnce(const std::string& folder) {
  int found = 0;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* e = readdir(dir)) {
    struct stat st {};
    if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0) {
      benchmark::DoNotOptimize(st.st_mtime);
      ++found;
    }
  }
  closedir(dir);
  return found == kBigFiles + kBigDirs + 2;
}

// The scan and the bare loop in turn, so both see the same machine: the
// ratio of their medians.
void BM_ScanAgainstReaddirStat(benchmark::State& state) {
  const std::string folder = TheFolders().HostPath("big");
  TFileListBox list(TheFolders().Dos(), TRect(0, 0, 31, 8), nullptr);
  std::vector<double> scans, floors;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    list.ScanDirectory("C:\\BIG\\*.PAL");
    const auto scanned = std::chrono::steady_clock::now();
    const bool complete = ReaddirStatOnce(folder);
    const auto looped = std::chrono::steady_clock::now();
    if (list.range != kBigFiles + kBigDirs + 1 || !complete) {
      state.SkipWithError("the list or the loop is not complete");
      return;
    }
    scans.push_back(std::chrono::duration<double>(scanned - start).count());
    floors.push_back(std::chrono::duration<double>(looped - scanned).count());
    state.SetIterationTime(scans.back());
  }
  std::sort(scans.begin(), scans.end());
  std::sort(floors.begin(), floors.end());
  const double scan = scans[scans.size() / 2], floor = floors[floors.size() / 2];
  state.counters["scan_ms"] = scan * 1e3;
  state.counters["readdir_stat_ms"] = floor * 1e3;
  state.counters["ratio"] = scan / floor;
}
BENCHMARK(BM_ScanAgainstReaddirStat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

// The first letter of a new search, from the top of the list: M lies in the
// middle of the files, so the focus moves there.
void TypeAheadKey(benchmark::State& state, const char* folder, int entries) {
  TFileListBox list(TheFolders().Dos(), TRect(0, 0, 31, 8), nullptr);
  list.ScanDirectory(std::string("C:\\") + folder + "\\*.PAL");
  if (list.range != entries) {
    state.SkipWithError("the list is not complete");
    return;
  }
  TEvent key;
  for (auto _ : state) {
    list.focused = 0;
    list.topItem = 0;
    list.TypedCount = 0;
    key.what = evKeyDown;
    key.keyDown.keyCode = 'm';
    list.HandleEvent(key);
    benchmark::DoNotOptimize(list.focused);
  }
  if (list.EntryText(list.focused)[0] != 'M') state.SkipWithError("the key found no M");
}

void BM_TypeAheadKey100(benchmark::State& state) { TypeAheadKey(state, "SMALL", kSmallFiles + kSmallDirs + 1); }
void BM_TypeAheadKey10000(benchmark::State& state) { TypeAheadKey(state, "BIG", kBigFiles + kBigDirs + 1); }
BENCHMARK(BM_TypeAheadKey100)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TypeAheadKey10000)->Unit(benchmark::kNanosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
