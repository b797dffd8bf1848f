// Find first / find next (DOS 4Eh/4Fh). FindFirst reads the directory once
// and names all its entries; FindNext walks that listing, asking the host
// about an entry only when the pattern has already matched its name.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "dos/dos.h"
#include "dos/dos_entry_info.h"
#include "dos/dos_wildcard.h"

namespace dos {

struct SearchState {
  struct Candidate {
    std::string hostName;  // empty for "." and ".."
    std::string shortName;
  };

  int dirFd = -1;
  uint8_t mask = 0;
  std::vector<Candidate> candidates;  // names that match the pattern, in order
  // A wildcard search reads the folder's names only once it has gone past
  // "." and "..": a search for the parent entry alone never reads them.
  bool namesPending = false;
  std::string pattern;
  std::size_t next = 0;
  WriteAccess access;
  DosTimePacker times;

  SearchState() = default;
  SearchState(const SearchState&) = delete;
  SearchState& operator=(const SearchState&) = delete;
  ~SearchState() {
    if (dirFd >= 0) close(dirFd);
  }
};

namespace {

// DOS's rule: read-only and archive files always; hidden, system and
// directory entries only when their bits are in the mask.
bool MaskAdmits(uint8_t attr, uint8_t mask) {
  constexpr uint8_t kOnlyOnRequest = faHidden | faSystem | faDirectory;
  return (attr & kOnlyOnRequest & ~mask) == 0;
}

// The entries that match a wildcard pattern, in host-name order.
void CollectMatches(DirectoryNames& names, const std::string& pattern, std::vector<SearchState::Candidate>& out) {
  const FcbName fields = PatternFields(pattern);
  // "*.*" and the like: every name matches, none needs taking apart.
  const bool matchesAll = std::all_of(fields.begin(), fields.end(), [](char c) { return c == '?'; });
  out.reserve(out.size() + names.hostNames.size());
  for (std::size_t i = 0; i < names.hostNames.size(); ++i)
    if (matchesAll || FieldsMatch(fields, NameFields(names.shortNames[i])))
      out.push_back({std::move(names.hostNames[i]), std::move(names.shortNames[i])});
}

// A name without wildcards: "." or "..", or an entry found by its DOS name
// or host name, like any path component; failing that, DOS's truncation to
// 8.3 applies as a pattern would.
void CollectExact(DirectoryNames& names, const std::string& pattern, bool atRoot,
                  std::vector<SearchState::Candidate>& out) {
  if (pattern == "." || pattern == "..") {
    if (!atRoot) out.push_back({"", pattern});
    return;
  }
  const std::size_t at = FindInNames(names, pattern);
  if (at < names.hostNames.size()) {
    out.push_back({std::move(names.hostNames[at]), std::move(names.shortNames[at])});
    return;
  }
  CollectMatches(names, pattern, out);
}

// The next candidate the mask admits, into rec; the search ends (and lets go
// of the directory) when there is none.
Error Advance(SearchRec& rec) {
  SearchState& s = *rec.search;
  for (;;) {
    if (s.next == s.candidates.size()) {
      if (!s.namesPending) break;
      s.namesPending = false;
      DirectoryNames names;
      if (ReadDirectoryNames(s.dirFd, names) != 0) break;
      CollectMatches(names, s.pattern, s.candidates);
      continue;
    }
    const SearchState::Candidate& c = s.candidates[s.next++];
    struct stat st {};
    EntryInfo info;
    if (c.hostName.empty()) {
      // "." and "..": the directory's own date, as DOS writes both at mkdir.
      if (fstat(s.dirFd, &st) != 0) continue;
      info = EntryInfo{faDirectory, s.times.Pack(st.st_mtime), 0};
    } else if (c.hostName[0] == '.' && !(s.mask & faHidden)) {
      continue;  // hidden by its name: the mask refuses it whatever the host says
    } else {
      const bool found = fstatat(s.dirFd, c.hostName.c_str(), &st, 0) == 0 ||
                         fstatat(s.dirFd, c.hostName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (!found) continue;  // gone since the listing was read
      info = InfoFromStat(st, c.hostName[0] == '.', s.access, s.times);
    }
    if (!MaskAdmits(info.attr, s.mask)) continue;
    rec.attr = info.attr;
    rec.time = info.time;
    rec.size = info.size;
    rec.name = c.shortName;
    return errNone;
  }
  rec.search.reset();
  return errNoMoreFiles;
}

}  // namespace

// A path without a name part ("C:\", "X\") finds nothing: errFileNotFound.
// A volume-label search (mask 08h alone) finds nothing: the host has none.
Error Dos::FindFirst(const std::string& pattern, uint8_t attrMask, SearchRec& rec) {
  rec.search.reset();
  Location where;
  if (const Error e = Locate(pattern, LastPart::SearchName, where); e != errNone) return e;
  if (!where.hasName) return errFileNotFound;

  auto state = std::make_shared<SearchState>();
  state->dirFd = open(where.hostDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (state->dirFd < 0) return errno == EACCES ? errAccessDenied : errPathNotFound;
  if (attrMask == faVolumeId) return errNoMoreFiles;
  state->mask = attrMask;

  const bool atRoot = where.dir.empty();
  if (HasWildcards(where.name)) {
    // "." and ".." lead (outside a drive's root, as DOS has them).
    const FcbName fields = PatternFields(where.name);
    if (!atRoot)
      for (const char* dots : {".", ".."})
        if (FieldsMatch(fields, NameFields(dots))) state->candidates.push_back({"", dots});
    state->namesPending = true;
    state->pattern = where.name;
  } else {
    DirectoryNames names;
    if (const int failure = ReadDirectoryNames(state->dirFd, names); failure != 0)
      return failure == EACCES ? errAccessDenied : errPathNotFound;
    CollectExact(names, where.name, atRoot, state->candidates);
  }
  rec.search = std::move(state);
  return Advance(rec);
}

Error Dos::FindNext(SearchRec& rec) {
  if (!rec.search) return errNoMoreFiles;
  return Advance(rec);
}

}  // namespace dos
