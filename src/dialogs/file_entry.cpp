/*
 * Sets the sorting order of the file list, where a result of 0 also marks a duplicate name.
 */
#include "dialogs/file_entry.h"

int CompareEntries(const TFileEntry& a, const TFileEntry& b) {
  if (a.Name == b.Name) return 0;
  // Equal names have already returned, so at most one side is "..".
  if (a.Name == "..") return 1;
  if (b.Name == "..") return -1;
  const bool aDir = IsDirectory(a), bDir = IsDirectory(b);
  if (aDir && !bDir) return 1;
  if (bDir && !aDir) return -1;
  // std::string compares bytes as unsigned characters, shorter prefix first.
  return a.Name > b.Name ? 1 : -1;
}

int TFileEntryList::Compare(const void* key1, const void* key2) const {
  return CompareEntries(*static_cast<const TFileEntry*>(key1), *static_cast<const TFileEntry*>(key2));
}
