// DOS services (interrupt 21h) over the host's file system: a table of drive
// letters mapped to host folders, one current directory per drive, 8.3 names
// with stable aliases for host names DOS cannot show, find-first/find-next
// under an attribute mask, and handle-based file access with DOS error codes.
//
// Paths: "\" or "/" separate; "X:" names a drive, else the default drive;
// without a leading separator a path starts at that drive's current
// directory. "." and ".." are taken from the text before the host is asked,
// and ".." stops at the drive's root. Names match case-insensitively, by DOS
// name or by host name. A directory must fit in 64 characters after "X:\"
// and a full path in 79. A path on a drive not in the table is answered with
// errPathNotFound, as DOS does.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dos/dos_host_dir.h"

namespace dos {

enum Attr : uint8_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faSystem = 0x04,
  faVolumeId = 0x08,
  faDirectory = 0x10,
  faArchive = 0x20,
};

enum Error : int {
  errNone = 0,
  errInvalidFunction = 1,
  errFileNotFound = 2,
  errPathNotFound = 3,
  errTooManyOpenFiles = 4,
  errAccessDenied = 5,
  errInvalidHandle = 6,
  errInvalidAccess = 12,
  errInvalidDrive = 15,
  errNoMoreFiles = 18,
  errWriteFault = 29,
  errReadFault = 30,
  errGeneralFailure = 31,
};

// A short English phrase for an error code, for messages and diagnostics.
const char* DescribeError(Error error);

struct SearchState;  // the listing a search walks; defined with the search

// What find-first/find-next give: the DOS DTA's attribute, time, size and name.
struct SearchRec {
  uint8_t attr = 0;
  // Packed local time: high word the date (bits 15-9 year-1980, 8-5 month,
  // 4-0 day), low word the time (15-11 hour, 10-5 minute, 4-0 second/2).
  uint32_t time = 0;
  uint32_t size = 0;  // clamped to 32 bits; 0 for directories
  std::string name;   // 8.3, upper case, printable ASCII: "PALETTE.PAL", "SOLARI~1"
  // Where FindNext goes on; owned by the Dos layer, callers leave it alone.
  std::shared_ptr<SearchState> search;
};

enum class OpenMode { Read = 0, Write = 1, ReadWrite = 2 };

constexpr int kDriveCount = 26;
constexpr std::size_t kMaxPath = 79;        // a full path, "C:\..." included
constexpr std::size_t kMaxCurrentDir = 64;  // a current directory after "X:\"
constexpr int kFirstHandle = 5;             // 0-4 are the standard devices in DOS
constexpr int kMaxOpenFiles = 20;

class Dos {
 public:
  Dos();
  ~Dos();  // closes every file still open
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Sets up the drive table. drivesSetting uses the KELVARO_DRIVES syntax,
  // "C=/srv/pal;D=/tmp" (letter=absolute host folder, ';'-separated); empty
  // gives the default table, C: = host /. The default drive and its current
  // directory follow hostWorkingDir: the drive with the deepest folder that
  // holds it, or, when none does, the lowest letter at its root. A working
  // directory too deep for DOS becomes the root of the next free letter from
  // D: on, which is then the default drive. On failure returns false with
  // *error set and leaves the previous table in place.
  [[nodiscard]] bool Configure(const std::string& drivesSetting, const std::string& hostWorkingDir, std::string* error);

  int GetDefaultDrive() const;  // 0 = A; DOS 19h
  // DOS 0Eh: selects the drive when it is in the table, else leaves the
  // default drive; returns the number of drive letters (26).
  int SelectDrive(int drive);
  // DOS 47h. drive: 0 = default, 1 = A, 2 = B, ... The path runs from the root
  // without drive and leading backslash: "" at the root, "HOME\ANN".
  [[nodiscard]] Error GetCurrentDirectory(int drive, std::string& path) const;
  // Not DOS: the same text from the names found when the directory was set
  // (by ChangeDirectory, or first needed after Configure), without asking
  // the host again. It
  // differs from GetCurrentDirectory only once entries beside the path's
  // folders come or go and move their aliases; for a directory taken
  // just after it was set.
  [[nodiscard]] Error ResolvedCurrentDirectory(int drive, std::string& path) const;
  // DOS 3Bh. A path naming a drive ("D:\X") changes that drive's directory,
  // not the default drive.
  [[nodiscard]] Error ChangeDirectory(const std::string& path);

  // DOS 4Eh/4Fh. The last component is the pattern (DOS wildcards on the 8.3
  // name, see dos_wildcard.h) or a name, which also finds its entry by host
  // name. Plain and read-only files always match; hidden, system and
  // directory entries only when their bits are in the mask; "." and ".."
  // come first in every directory but a root. Entries follow host-name
  // order. No match at all: errNoMoreFiles, as DOS 3 and later answer; a
  // missing folder: errPathNotFound; past the last entry: errNoMoreFiles.
  [[nodiscard]] Error FindFirst(const std::string& pattern, uint8_t attrMask, SearchRec& rec);
  [[nodiscard]] Error FindNext(SearchRec& rec);

  // DOS 3Ch: creates or truncates and opens for reading and writing; a new
  // name is an 8.3 name or a host name (dos_names.h: IsNewEntryName), which
  // the host gets as written. Refused with errAccessDenied for a read-only
  // file or a directory, errPathNotFound for a missing folder.
  [[nodiscard]] Error Create(const std::string& path, uint8_t attr, int& handle);
  // DOS 3Dh: errFileNotFound, errPathNotFound, errAccessDenied (a directory,
  // a device, a pipe, or writing to a read-only file). Never blocks: the
  // opened descriptor is checked, not the name. Handles count from 5.
  [[nodiscard]] Error Open(const std::string& path, OpenMode mode, int& handle);
  [[nodiscard]] Error Read(int handle, void* buffer, uint16_t count, uint16_t& done);         // 3Fh
  [[nodiscard]] Error Write(int handle, const void* buffer, uint16_t count, uint16_t& done);  // 40h
  Error Close(int handle);                                                                    // 3Eh

  // Not DOS: reads a whole regular file of at most maxBytes (see
  // dos::ReadRegularFile), never blocking on what the name turns out to
  // be. errFileNotFound, errPathNotFound, or errAccessDenied with the host's
  // reason in *reason ("not a regular file", "too large", ...).
  [[nodiscard]] Error ReadFile(const std::string& path, std::size_t maxBytes, std::string& contents,
                               std::string* reason = nullptr);

  // Not DOS: writes a whole file so that it is always either the old file or
  // the complete new one: the bytes go to a new file in the same folder,
  // which takes the old one's place only once it is written and synced; the
  // file keeps its owner, group, mode, extended attributes and hard links
  // (dos::ReplaceHostFile).
  // Refused as Create refuses (a read-only file, a directory, a missing
  // folder, a new name that is neither an 8.3 nor a host name); a write that fails leaves the
  // old file as it was and nothing else behind (errWriteFault).
  [[nodiscard]] Error ReplaceFile(const std::string& path, const void* data, std::size_t size);

  // Not DOS: the host path a DOS path names, also for a file that does not
  // exist yet (the safe save writes a temporary file and renames it).
  [[nodiscard]] Error ToHostPath(const std::string& path, std::string& hostPath) const;

  // Not DOS: the drives in the table with their host folders, A to Z.
  struct DriveMapping {
    int drive = 0;  // 0 = A
    std::string hostFolder;
  };
  std::vector<DriveMapping> Drives() const;
  bool DriveInTable(int drive) const;  // 0 = A

 private:
  struct Drive {
    bool present = false;
    std::string hostRoot;                   // canonical, without a trailing slash but "/"
    std::vector<PathComponent> currentDir;  // from the root down
  };
  struct OpenFile {
    int fd = -1;
    OpenMode mode = OpenMode::Read;
  };
  // What the last component of a path is to the caller.
  enum class LastPart {
    Directory,   // part of the directory (change directory)
    FileName,    // a file name, unless it is "." or ".." or a separator follows
    SearchName,  // a search pattern, unless a separator follows
  };
  // A DOS path resolved to host entries.
  struct Location {
    int drive = 0;                   // for a file name below an unnamed working directory, the drive holding it
    std::vector<PathComponent> dir;  // the folder named or holding the name
    std::string hostDir;
    bool hasName = false;
    std::string name;     // the last component as written
    bool exists = false;  // FileName: the name names an entry of the folder
    PathComponent entry;  // that entry
  };

  Error Locate(const std::string& path, LastPart last, Location& where) const;
  Error OpenHandle(int fd, OpenMode mode, int& handle);
  int FreeHandleSlot() const;
  std::string HostPathOf(int drive, const std::vector<PathComponent>& dir) const;

  // The working directory Configure was given, while the DOS names of its
  // folders are not known yet (see NameWorkingDir).
  struct UnnamedWorkingDir {
    int home = -1;            // the drive holding it; -1 once named
    std::string hostDir;      // canonical
    std::size_t folders = 0;  // below the drive's root
  };
  // Settles where the working directory is for DOS: as the current
  // directory of its drive, or as the root of a drive of its own. Every
  // answer about drives and directories asks this first, so the folders
  // above it are read only when something needs their names. The state is
  // mutable because a question is what settles it.
  void NameWorkingDir() const;

  mutable std::array<Drive, kDriveCount> drives_{};
  mutable int defaultDrive_ = 2;  // C
  mutable UnnamedWorkingDir unnamed_;
  std::array<OpenFile, kMaxOpenFiles> files_{};
};

// Configure from KELVARO_DRIVES and the process's working directory.
[[nodiscard]] bool ConfigureFromEnvironment(Dos& dos, std::string* error);

}  // namespace dos
