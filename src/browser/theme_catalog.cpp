#include "browser/theme_catalog.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string_view>
#include <thread>
#include <unordered_set>

#include "browser/theme_file.h"
#include "browser/theme_filter.h"
#include "browser/theme_kind.h"
#include "dos/host_files.h"
#include "terminal/cp437.h"

namespace {

// Below this many files one thread reads them faster than several start.
constexpr size_t kFilesPerThread = 64;
constexpr unsigned kMostThreads = 4;

struct TCandidate {
  std::string path;
  std::string problem;  // a folder the user named that cannot be listed
};

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Appended piece by piece: GCC's -Wrestrict misfires on a + b + c here.
std::string Join(const std::string& folder, const char* name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

// The names in a folder, sorted, without the hidden ones; false (errno
// set) when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CollectFolder(const std::string& folder, const TThemePlace& place, int depth,
                   std::vector<TCandidate>& candidates) {
  std::vector<std::string> names;
  if (!ListFolder(folder, names)) {
    if (place.named && depth == 0) candidates.push_back({folder, dos::DescribeHostError(errno)});
    return;
  }
  for (const std::string& name : names) {
    const std::string path = Join(folder, name.c_str());
    // A link that leads nowhere is a file that vanished: it is read, and
    // shows why it cannot be.
    if (IsFolder(path)) {
      if (depth == 0) CollectFolder(path, place, depth + 1, candidates);
    } else if (EndsWith(name, place.onlyEnding)) {
      candidates.push_back({path, ""});
    }
  }
}

void Collect(const TThemePlace& place, std::vector<TCandidate>& candidates) {
  struct stat st {};
  if (stat(place.path.c_str(), &st) != 0) {
    // A missing folder of a program that is not installed says nothing; a
    // path the user named is read, and shows why it cannot be.
    if (place.named) candidates.push_back({place.path, ""});
    return;
  }
  if (S_ISDIR(st.st_mode))
    CollectFolder(place.path, place, 0, candidates);
  else if (EndsWith(place.path, place.onlyEnding))
    candidates.push_back({place.path, ""});
}

std::vector<TThemeFile> ReadAll(const std::vector<TCandidate>& candidates) {
  std::vector<TThemeFile> files(candidates.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i; (i = next.fetch_add(1)) < candidates.size();) {
      if (!candidates[i].problem.empty()) {
        files[i].status = TThemeFile::Status::Unreadable;
        files[i].problem = candidates[i].problem;
      } else {
        files[i] = ReadThemeFile(candidates[i].path);
      }
    }
  };
  const unsigned wanted = static_cast<unsigned>(candidates.size() / kFilesPerThread);
  const unsigned threads = std::min({wanted, kMostThreads, std::max(1u, std::thread::hardware_concurrency())});
  std::vector<std::thread> helpers;
  for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  for (std::thread& helper : helpers) helper.join();
  return files;
}

// The file's name without its folder and its extension.
std::string FileTitle(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  return name;
}

// The colours that make a theme the same as another: every colour and
// special, present or not, at 16 bits a channel.
std::string ColourKey(const color::Theme& theme) {
  std::string key;
  const auto add = [&key](const std::optional<color::Rgb>& c) {
    key.push_back(c ? '+' : '-');
    if (!c) return;
    for (double channel : {c->red, c->green, c->blue}) {
      const unsigned v = color::ToBits(channel, 16);
      key.push_back(static_cast<char>(v >> 8));
      key.push_back(static_cast<char>(v & 0xFF));
    }
  };
  for (const auto& c : theme.colors) add(c);
  for (const auto& c : theme.specials) add(c);
  return key;
}

TThemeEntry MakeEntry(const std::string& path, TThemeFile& file) {
  TThemeEntry entry;
  entry.path = path;
  entry.name = term::Utf8ToCp437(file.theme.name.empty() ? FileTitle(path) : file.theme.name);
  entry.foldedName = FoldCase(entry.name);
  if (file.status == TThemeFile::Status::Unreadable) {
    entry.format.push_back('?');  // no format: GCC misfires -Wrestrict on = "?" here
    entry.problem = term::Utf8ToCp437(file.problem);
    return entry;
  }
  entry.format = file.format;
  entry.theme = std::move(file.theme);
  entry.kind = KindOf(entry.theme);
  entry.lowestContrast = LowestContrast(entry.theme);
  return entry;
}

}  // namespace

int TThemeCatalog::Themes() const {
  return static_cast<int>(
      std::count_if(entries.begin(), entries.end(), [](const TThemeEntry& e) { return e.IsTheme(); }));
}

TThemeCatalog FindThemes(const std::vector<TThemePlace>& places) {
  std::vector<TCandidate> candidates;
  for (const TThemePlace& place : places) Collect(place, candidates);
  std::vector<TThemeFile> files = ReadAll(candidates);

  TThemeCatalog catalog;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < candidates.size(); ++i) {
    TThemeFile& file = files[i];
    if (file.status == TThemeFile::Status::NotATheme) {
      ++catalog.notThemes;
      continue;
    }
    if (file.status == TThemeFile::Status::Theme && !seen.insert(ColourKey(file.theme)).second) {
      ++catalog.duplicates;
      continue;
    }
    catalog.entries.push_back(MakeEntry(candidates[i].path, file));
  }
  std::sort(catalog.entries.begin(), catalog.entries.end(), [](const TThemeEntry& a, const TThemeEntry& b) {
    return a.foldedName != b.foldedName ? a.foldedName < b.foldedName : a.path < b.path;
  });
  return catalog;
}

std::string NotThemesText(int count) {
  if (count <= 0) return "";
  if (count == 1) return "1 file is not a theme";
  return std::to_string(count) + " files are not themes";
}
