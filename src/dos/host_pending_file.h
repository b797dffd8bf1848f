// A save's new file on its way: in the folder of the file it is for, with
// no name of its own until it is complete. Unnamed where the file system
// allows it (O_TMPFILE, named later through /proc/self/fd); a hidden
// temporary (.kelvaro-save-XXXXXX) where it does not.
#pragma once
#include <sys/types.h>

#include <string>

#include "dos/host_descriptor.h"

namespace dos {

class PendingFile {
 public:
  explicit PendingFile(int folder) : folder_(folder) {}
  ~PendingFile() { Discard(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // False with errno set. The mode is taken as creat() takes it: less the
  // umask, or as the folder's default ACL says.
  [[nodiscard]] bool Open(mode_t mode);
  int Get() const { return file_.Get(); }

  // Gives the complete file `name`, in one step that fails (EEXIST) where
  // the name exists.
  [[nodiscard]] bool NameWithoutReplacing(const std::string& name);
  // Puts the complete file in the place of `name`, whatever is there. An
  // unnamed file is named for the instant before the rename: a link cannot
  // replace a name.
  [[nodiscard]] bool NameReplacing(const std::string& name);
  // Closes the file once named, for the callers that must know whether the
  // data arrived.
  [[nodiscard]] bool Close() { return file_.Close(); }

  // Removes whatever of the file exists, keeping errno.
  void Discard();

 private:
  int folder_;
  Descriptor file_;
  std::string temporary_;  // empty: unnamed, or named for good
};

}  // namespace dos
