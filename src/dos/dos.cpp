// The drive table, the current directories and the resolution of DOS paths
// to host entries. Searches live in dos_search.cpp, files in dos_files.cpp.
#include "dos/dos.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "dos/dos_drive_table.h"
#include "dos/dos_names.h"
#include "dos/dos_path.h"
#include "dos/dos_wildcard.h"
#include "terminal/visible_text.h"

namespace dos {

namespace {

constexpr int kFirstFallbackDrive = 3;  // D: is the first letter after the hard disk

std::string DriveName(int drive) { return std::string(1, static_cast<char>('A' + drive)) + ":"; }

// The longest a DOS name can be: eight characters, a dot and three more.
// An alias is no longer while its number has fewer than seven digits.
constexpr std::size_t kLongestShortName = 12;

// The text of a directory below the root, "TMP\KVB".
std::size_t DosTextLength(const std::vector<PathComponent>& dir) {
  std::size_t length = 0;
  for (const PathComponent& c : dir) length += c.shortName.size() + 1;
  return length == 0 ? 0 : length - 1;
}

std::vector<std::string> SplitHostPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : path) {
    if (c == '/') {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool IsInside(const std::string& path, const std::string& root) {
  if (root == "/") return !path.empty() && path[0] == '/';
  return path == root ||
         (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// The working directory as components of a drive, when DOS can show it as a
// current directory: every component has a DOS name and together they fit
// the 64 characters after "X:\".
bool WorkingDirOnDrive(const std::string& root, const std::string& workingDir, std::vector<PathComponent>& dir) {
  dir.clear();
  std::string host = root;
  for (std::string& part : SplitHostPath(workingDir.substr(root == "/" ? 0 : root.size()))) {
    PathComponent c;
    c.hostName = std::move(part);
    if (ShortNameOf(host, c.hostName, c.shortName) != Lookup::Found) return false;
    host = JoinHostPath(host, c.hostName);
    dir.push_back(std::move(c));
  }
  return DosTextLength(dir) <= kMaxCurrentDir;
}

// The folder's name in quotes, built by appending: GCC 12 warns falsely
// about a literal added in front of a string in optimised builds.
std::string Quoted(const std::string& folder) {
  std::string quoted = "\"";
  quoted += term::VisibleText(folder);
  quoted += '"';
  return quoted;
}

bool CanonicalFolder(const std::string& folder, std::string& canonical, std::string& error) {
  char resolved[PATH_MAX];
  if (realpath(folder.c_str(), resolved) == nullptr) {
    const int failure = errno;
    error = Quoted(folder);
    error += ": ";
    error += std::strerror(failure);
    return false;
  }
  struct stat st {};
  if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = Quoted(folder);
    error += " is not a folder";
    return false;
  }
  canonical = resolved;
  return true;
}

}  // namespace

const char* DescribeError(Error error) {
  switch (error) {
    case errNone: return "no error";
    case errInvalidFunction: return "invalid function";
    case errFileNotFound: return "file not found";
    case errPathNotFound: return "path not found";
    case errTooManyOpenFiles: return "too many open files";
    case errAccessDenied: return "access denied";
    case errInvalidHandle: return "invalid handle";
    case errInvalidAccess: return "invalid access code";
    case errInvalidDrive: return "invalid drive";
    case errNoMoreFiles: return "no more files";
    case errWriteFault: return "write fault";
    case errReadFault: return "read fault";
    case errGeneralFailure: return "general failure";
  }
  return "unknown DOS error";
}

Dos::Dos() = default;

Dos::~Dos() {
  for (OpenFile& file : files_)
    if (file.fd >= 0) close(file.fd);
}

bool Dos::Configure(const std::string& drivesSetting, const std::string& hostWorkingDir, std::string* error) {
  std::string problem;
  auto fail = [&](const std::string& text) {
    if (error) *error = text;
    return false;
  };

  std::vector<DriveSetting> settings;
  if (drivesSetting.empty())
    settings.push_back({2, "/"});
  else if (!ParseDrivesSetting(drivesSetting, settings, problem))
    return fail(problem);

  std::array<Drive, kDriveCount> table{};
  for (const DriveSetting& s : settings) {
    Drive& d = table[static_cast<std::size_t>(s.drive)];
    if (!CanonicalFolder(s.folder, d.hostRoot, problem)) return fail("drive " + DriveName(s.drive) + " " + problem);
    d.present = true;
  }

  std::string workingDir;
  if (!hostWorkingDir.empty()) {
    char resolved[PATH_MAX];
    if (realpath(hostWorkingDir.c_str(), resolved) != nullptr) workingDir = resolved;
  }

  // The drive holding the working directory: the deepest root that contains it.
  int home = -1;
  for (int k = 0; k < kDriveCount; ++k) {
    const Drive& d = table[static_cast<std::size_t>(k)];
    if (d.present && !workingDir.empty() && IsInside(workingDir, d.hostRoot) &&
        (home < 0 || d.hostRoot.size() > table[static_cast<std::size_t>(home)].hostRoot.size()))
      home = k;
  }

  drives_ = std::move(table);
  unnamed_ = UnnamedWorkingDir{};
  if (home >= 0) {
    const Drive& d = drives_[static_cast<std::size_t>(home)];
    unnamed_.home = home;
    unnamed_.hostDir = workingDir;
    unnamed_.folders = SplitHostPath(workingDir.substr(d.hostRoot == "/" ? 0 : d.hostRoot.size())).size();
    defaultDrive_ = home;
    // Whether DOS can show the working directory is asked only when the
    // answer matters: naming it reads every folder above it. A name in it
    // is found the same either way, unless no letter is left for a drive
    // of its own.
    bool spareLetter = false;
    for (int k = kFirstFallbackDrive; k < kDriveCount; ++k)
      spareLetter = spareLetter || !drives_[static_cast<std::size_t>(k)].present;
    if (unnamed_.folders == 0 || !spareLetter) NameWorkingDir();
  } else {
    defaultDrive_ = -1;
    for (int k = 0; k < kDriveCount && defaultDrive_ < 0; ++k)
      if (drives_[static_cast<std::size_t>(k)].present) defaultDrive_ = k;
  }
  return true;
}

void Dos::NameWorkingDir() const {
  if (unnamed_.home < 0) return;
  const int home = unnamed_.home;
  const std::string workingDir = std::move(unnamed_.hostDir);
  unnamed_ = UnnamedWorkingDir{};
  Drive& d = drives_[static_cast<std::size_t>(home)];
  defaultDrive_ = home;
  if (WorkingDirOnDrive(d.hostRoot, workingDir, d.currentDir)) return;
  // Too deep or not nameable for DOS: the working directory becomes the
  // root of a drive of its own.
  d.currentDir.clear();
  for (int k = kFirstFallbackDrive; k < kDriveCount; ++k) {
    Drive& spare = drives_[static_cast<std::size_t>(k)];
    if (spare.present) continue;
    spare.present = true;
    spare.hostRoot = workingDir;
    defaultDrive_ = k;
    break;
  }
}

int Dos::GetDefaultDrive() const {
  NameWorkingDir();
  return defaultDrive_;
}

int Dos::SelectDrive(int drive) {
  if (DriveInTable(drive)) defaultDrive_ = drive;
  return kDriveCount;
}

bool Dos::DriveInTable(int drive) const {
  NameWorkingDir();
  return drive >= 0 && drive < kDriveCount && drives_[static_cast<std::size_t>(drive)].present;
}

std::vector<Dos::DriveMapping> Dos::Drives() const {
  NameWorkingDir();
  std::vector<DriveMapping> mappings;
  for (int k = 0; k < kDriveCount; ++k)
    if (drives_[static_cast<std::size_t>(k)].present)
      mappings.push_back({k, drives_[static_cast<std::size_t>(k)].hostRoot});
  return mappings;
}

std::string Dos::HostPathOf(int drive, const std::vector<PathComponent>& dir) const {
  std::string host = drives_[static_cast<std::size_t>(drive)].hostRoot;
  for (const PathComponent& c : dir) host = JoinHostPath(host, c.hostName);
  return host;
}

Error Dos::GetCurrentDirectory(int drive, std::string& path) const {
  NameWorkingDir();
  const int which = drive == 0 ? defaultDrive_ : drive - 1;
  if (!DriveInTable(which)) return errInvalidDrive;
  // Names are asked afresh: a new entry beside a directory can move aliases,
  // and the text must lead back to the same directory.
  path.clear();
  std::string host = drives_[static_cast<std::size_t>(which)].hostRoot;
  for (const PathComponent& c : drives_[static_cast<std::size_t>(which)].currentDir) {
    std::string shortName;
    if (ShortNameOf(host, c.hostName, shortName) != Lookup::Found) shortName = c.shortName;
    if (!path.empty()) path += '\\';
    path += shortName;
    host = JoinHostPath(host, c.hostName);
  }
  return errNone;
}

Error Dos::ResolvedCurrentDirectory(int drive, std::string& path) const {
  NameWorkingDir();
  const int which = drive == 0 ? defaultDrive_ : drive - 1;
  if (!DriveInTable(which)) return errInvalidDrive;
  path.clear();
  for (const PathComponent& c : drives_[static_cast<std::size_t>(which)].currentDir) {
    if (!path.empty()) path += '\\';
    path += c.shortName;
  }
  return errNone;
}

Error Dos::Locate(const std::string& text, LastPart last, Location& where) const {
  where = Location{};
  DosPath path;
  if (!ParseDosPath(text, path)) return errPathNotFound;
  std::vector<std::string>& parts = path.components;
  // A file name below the working directory needs none of its folders'
  // names when the whole path fits with every step as long as a DOS name
  // can be: where it leads is the same, and named it fits too.
  const std::size_t steps =
      unnamed_.folders + static_cast<std::size_t>(
                             std::count_if(parts.begin(), parts.end(), [](const std::string& p) { return p != "."; }));
  const bool belowWorkingDir = unnamed_.folders != 0 && last == LastPart::FileName && !path.absolute &&
                               path.drive < 0 && std::find(parts.begin(), parts.end(), "..") == parts.end() &&
                               3 + steps * (kLongestShortName + 1) - 1 <= kMaxPath;
  if (!belowWorkingDir) NameWorkingDir();

  // DOS answers a path on a drive it does not have with "path not found".
  where.drive = path.drive < 0 ? defaultDrive_ : path.drive;
  if (where.drive < 0 || where.drive >= kDriveCount || !drives_[static_cast<std::size_t>(where.drive)].present)
    return errPathNotFound;

  if (!parts.empty() && !path.trailingSeparator && last != LastPart::Directory) {
    const bool dotName = parts.back() == "." || parts.back() == "..";
    if (last == LastPart::SearchName || !dotName) {
      where.hasName = true;
      where.name = std::move(parts.back());
      parts.pop_back();
    }
  }

  // ".." is taken away first, from the text alone, so it can never climb
  // above the drive's root nor depend on what the host has there.
  std::vector<PathComponent> dir;
  if (!path.absolute) dir = drives_[static_cast<std::size_t>(where.drive)].currentDir;
  std::vector<std::string> pending;
  for (std::string& part : parts) {
    if (HasWildcards(part)) return errPathNotFound;
    if (part == ".") continue;
    if (part == "..") {
      if (!pending.empty())
        pending.pop_back();
      else if (!dir.empty())
        dir.pop_back();
      continue;
    }
    pending.push_back(std::move(part));
  }

  std::string host = belowWorkingDir ? unnamed_.hostDir : HostPathOf(where.drive, dir);
  for (const std::string& part : pending) {
    PathComponent found;
    switch (LookUpEntry(host, part, found)) {
      case Lookup::Found: break;
      case Lookup::Missing:
      case Lookup::NoFolder: return errPathNotFound;
      case Lookup::Unreadable: return errAccessDenied;
    }
    host = JoinHostPath(host, found.hostName);
    dir.push_back(std::move(found));
  }
  if (DosTextLength(dir) > kMaxCurrentDir) return errPathNotFound;

  if (where.hasName && last == LastPart::FileName && !HasWildcards(where.name)) {
    switch (LookUpEntry(host, where.name, where.entry)) {
      case Lookup::Found: where.exists = true; break;
      case Lookup::Missing: break;
      case Lookup::NoFolder: return errPathNotFound;
      case Lookup::Unreadable: return errAccessDenied;
    }
    const std::string& shown = where.exists ? where.entry.shortName : where.name;
    const std::size_t full = 3 + DosTextLength(dir) + (dir.empty() ? 0 : 1) + shown.size();
    if (full > kMaxPath) return errPathNotFound;
  }
  where.dir = std::move(dir);
  where.hostDir = std::move(host);
  return errNone;
}

Error Dos::ChangeDirectory(const std::string& path) {
  if (path.empty()) return errPathNotFound;
  Location where;
  if (const Error e = Locate(path, LastPart::Directory, where); e != errNone) return e;
  struct stat st {};
  if (stat(where.hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return errPathNotFound;
  drives_[static_cast<std::size_t>(where.drive)].currentDir = std::move(where.dir);
  return errNone;
}

Error Dos::ToHostPath(const std::string& path, std::string& hostPath) const {
  Location where;
  if (const Error e = Locate(path, LastPart::FileName, where); e != errNone) return e;
  if (!where.hasName)
    hostPath = where.hostDir;
  else if (where.exists)
    hostPath = JoinHostPath(where.hostDir, where.entry.hostName);
  else if (IsNewEntryName(where.name))
    hostPath = JoinHostPath(where.hostDir, where.name);
  else
    return errPathNotFound;
  return errNone;
}

bool ConfigureFromEnvironment(Dos& dos, std::string* error) {
  const char* setting = std::getenv("KELVARO_DRIVES");
  char cwd[PATH_MAX];
  const char* workingDir = getcwd(cwd, sizeof cwd);
  const bool ok = dos.Configure(setting ? setting : "", workingDir ? workingDir : "", error);
  if (!ok && error) *error = "KELVARO_DRIVES: " + *error;
  return ok;
}

}  // namespace dos
