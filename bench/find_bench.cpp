// Find first / find next over a folder of 10,000 entries against the bare
// host loop it is built on (readdir and a stat of each entry). Half the
// names are 8.3 already; the other half are long names that all compete for
// one alias stem, the worst case for alias numbering.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "dos/dos.h"

namespace {

// Both benchmarks compare their count with this number on each pass and report an error on a
// mismatch, so a listing that misses or adds entries can't pass for a fast one.
constexpr int kEntries = 10000;

class TenThousandFiles {
 public:
  TenThousandFiles() {
    // mkdtemp writes the final name over the X's, so it needs a writable string, and path_ is set
    // only after it returns.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvaro-find-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    char name[64];
    for (int k = 0; k < kEntries; ++k) {
      // Even k gives names like p00002.pal, six characters before the dot; odd k gives
      // palette-number-00003.pal, whose first fifteen characters are the same in every long name.
      if (k % 2 == 0)
        std::snprintf(name, sizeof name, "p%05d.pal", k);
      else
        std::snprintf(name, sizeof name, "palette-number-%05d.pal", k);
      const int fd = open((path_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) throw std::runtime_error("cannot create " + std::string(name));
      // Closed at once, since 10,000 descriptors held open could exceed the process's limit.
      close(fd);
    }
  }
  ~TenThousandFiles() {
    // With an error_code a failed removal is ignored; an exception leaving the destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const TenThousandFiles& Folder() {
  // Built on the first call, which both benchmarks make before their timed loops, and shared by
  // them.
  static const TenThousandFiles folder;
  return folder;
}

void BM_FindFirstNext(benchmark::State& state) {
  dos::Dos dos;
  std::string error;
  if (!dos.Configure("C=" + Folder().Path(), Folder().Path(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    int found = 0;
    dos::SearchRec rec;
    for (dos::Error e = dos.FindFirst("C:\\*.*", 0x37, rec); e == dos::errNone; e = dos.FindNext(rec)) {
      benchmark::DoNotOptimize(rec.time);
      ++found;
    }
    if (found != kEntries) state.SkipWithError("not every entry was found");
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_FindFirstNext)->Unit(benchmark::kMillisecond);

void BM_ReaddirStat(benchmark::State& state) {
  const std::string& folder = Folder().Path();
  for (auto _ : state) {
    int found = 0;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
      state.SkipWithError("opendir failed");
      return;
    }
    while (const dirent* entry = readdir(dir)) {
      // Skips "." and "..", which readdir also returns; no file made here starts with a dot, so
      // the count still reaches kEntries.
      if (entry->d_name[0] == '.') continue;
      struct stat st {};
      if (stat((folder + "/" + entry->d_name).c_str(), &st) == 0) {
        benchmark::DoNotOptimize(st.st_mtime);
        ++found;
      }
    }
    closedir(dir);
    if (found != kEntries) state.SkipWithError("not every entry was found");
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_ReaddirStat)->Unit(benchmark::kMillisecond);

}  // namespace
