/*
 * Rebuilds a path part by part, left to right, looking each part up in the folder resolved so far,
 * so a corrected folder name already counts for what lies below it. A folder is read only when
 * lstat does not find the part as written.
 */
#include "dos/host_name_case.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>

namespace dos {

namespace {

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The one entry of folder whose name equals name in any case, or name.
std::string EntryInAnyCase(const std::string& folder, const std::string& name) {
  // A folder that cannot be opened leaves the name as typed.
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "." : folder.c_str()), closedir);
  if (!dir) return name;
  std::string found;
  int matches = 0;
  while (const dirent* entry = readdir(dir.get())) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    found = entry->d_name;
    ++matches;
  }
  return matches == 1 ? found : name;
}

}  // namespace

std::string HostPathInAnyCase(const std::string& path) {
  std::string resolved = !path.empty() && path[0] == '/' ? "/" : "";
  std::size_t at = 0;
  while (at < path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::size_t end = slash == std::string::npos ? path.size() : slash;
    const std::string part = path.substr(at, end - at);
    // Past the slash, or past path.size() after the last part, which ends the loop: "a//b" gives
    // "a", an empty part and "b".
    at = end + 1;
    if (part.empty()) continue;
    struct stat st {};
    const std::string asWritten = Join(resolved, part);
    // lstat, so a link whose target is gone still counts as existing.
    if (part == "." || part == ".." || lstat(asWritten.c_str(), &st) == 0) {
      resolved = asWritten;
      continue;
    }
    resolved = Join(resolved, EntryInAnyCase(resolved, part));
  }
  // A trailing slash names a folder; keep it so that opening says so.
  if (!path.empty() && path.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

}  // namespace dos
