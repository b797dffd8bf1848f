#include "dialogs/dir_tree_entry.h"

#include "framework/guarded_alloc.h"

TDirTreeEntry* NewTreeEntry(std::string_view displayLine, std::string_view dirPath) {
  // Built from views, each string gets storage of the text's own length;
  // copying them inside GuardedNew lets a failed copy answer nullptr too.
  return GuardedNew<TDirTreeEntry>(displayLine, dirPath);
}
