// Building the directory tree for a folder of 2,000 subdirectories against
// a bare readdir loop over the same folder, in the same run. The tree goes
// through the DOS search (which stats each entry for its attributes, date
// and size) and makes one entry per line; the DOS search alone and a
// readdir+stat loop show where the time goes.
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

#include "dialogs/dir_tree_box.h"
#include "dos/dos.h"

namespace {

constexpr int kSubdirectories = 2000;

// C:\BIG on a temporary drive, holding D0000 to D1999.
class BigFolder {
 public:
  BigFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kvtreeXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    big_ = root_ + "/BIG";
    if (mkdir(big_.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + big_);
    char name[16];
    for (int k = 0; k < kSubdirectories; ++k) {
      std::snprintf(name, sizeof name, "D%04d", k);
      const std::string path = big_ + "/" + name;
      if (mkdir(path.c_str(), 0755) != 0) throw std::runtime_error("cannot create " + path);
    }
  }
  ~BigFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::string& Root() const { return root_; }
  const std::string& Big() const { return big_; }

 private:
  std::string root_, big_;
};

const BigFolder& Folder() {
  static const BigFolder folder;
  return folder;
}

void BM_BuildTree(benchmark::State& state) {
  dos::Dos dos;
  std::string error;
  if (!dos.Configure("C=" + Folder().Root(), Folder().Root(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TDirTreeBox box(dos, TRect(0, 0, 29, 10), nullptr);
  for (auto _ : state) {
    if (!box.BuildTree("C:\\BIG")) state.SkipWithError("out of memory");
    // Drives, the root, BIG and its subdirectories.
    if (box.EntryCount() != kSubdirectories + 3) state.SkipWithError("subdirectories missing");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSubdirectories);
}
BENCHMARK(BM_BuildTree)->Unit(benchmark::kMicrosecond);

// The directory search the tree makes, without the tree: what BuildTree
// adds on top of it is its own cost.
void BM_DosSearch(benchmark::State& state) {
  dos::Dos dos;
  std::string error;
  if (!dos.Configure("C=" + Folder().Root(), Folder().Root(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    int found = 0;
    dos::SearchRec rec;
    for (dos::Error e = dos.FindFirst("C:\\BIG\\*.*", dos::faDirectory, rec); e == dos::errNone; e = dos.FindNext(rec))
      ++found;
    if (found != kSubdirectories + 2) state.SkipWithError("entries missing");
  }
  state.SetItemsProcessed(state.iterations() * kSubdirectories);
}
BENCHMARK(BM_DosSearch)->Unit(benchmark::kMicrosecond);

void BM_ReaddirLoop(benchmark::State& state) {
  const std::string& folder = Folder().Big();
  for (auto _ : state) {
    int found = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      state.SkipWithError("opendir failed");
      break;
    }
    while (const dirent* e = readdir(dir)) {
      benchmark::DoNotOptimize(e->d_name[0]);
      ++found;
    }
    closedir(dir);
    if (found != kSubdirectories + 2) state.SkipWithError("entries missing");
  }
  state.SetItemsProcessed(state.iterations() * kSubdirectories);
}
BENCHMARK(BM_ReaddirLoop)->Unit(benchmark::kMicrosecond);

// What any search that reports attributes must do on the host.
void BM_ReaddirStatLoop(benchmark::State& state) {
  const std::string& folder = Folder().Big();
  for (auto _ : state) {
    int found = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      state.SkipWithError("opendir failed");
      break;
    }
    while (const dirent* e = readdir(dir)) {
      struct stat st {};
      if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) ++found;
    }
    closedir(dir);
    if (found != kSubdirectories + 2) state.SkipWithError("entries missing");
  }
  state.SetItemsProcessed(state.iterations() * kSubdirectories);
}
BENCHMARK(BM_ReaddirStatLoop)->Unit(benchmark::kMicrosecond);

// The tree and the readdir + stat loop in turn, so both see the same
// machine: the ratio of their medians.
void BM_TreeAgainstReaddirStat(benchmark::State& state) {
  dos::Dos dos;
  std::string error;
  if (!dos.Configure("C=" + Folder().Root(), Folder().Root(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  TDirTreeBox box(dos, TRect(0, 0, 29, 10), nullptr);
  std::vector<double> trees, floors;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const bool built = box.BuildTree("C:\\BIG") && box.EntryCount() == kSubdirectories + 3;
    const auto treed = std::chrono::steady_clock::now();
    int found = 0;
    if (DIR* dir = opendir(Folder().Big().c_str())) {
      while (const dirent* e = readdir(dir)) {
        struct stat st {};
        if (fstatat(dirfd(dir), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) ++found;
      }
      closedir(dir);
    }
    const auto looped = std::chrono::steady_clock::now();
    if (!built || found != kSubdirectories + 2) {
      state.SkipWithError("the tree or the loop is not complete");
      break;
    }
    trees.push_back(std::chrono::duration<double>(treed - start).count());
    floors.push_back(std::chrono::duration<double>(looped - treed).count());
    state.SetIterationTime(trees.back());
  }
  if (trees.empty()) return;
  std::sort(trees.begin(), trees.end());
  std::sort(floors.begin(), floors.end());
  const double tree = trees[trees.size() / 2], floor = floors[floors.size() / 2];
  state.counters["tree_us"] = tree * 1e6;
  state.counters["readdir_stat_us"] = floor * 1e6;
  state.counters["ratio"] = tree / floor;
}
BENCHMARK(BM_TreeAgainstReaddirStat)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(201);

}  // namespace
