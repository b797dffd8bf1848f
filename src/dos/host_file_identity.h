// What a new file takes over from the file it is to replace, so that the
// replacement stays the user's file: owner and group, extended attributes
// (POSIX ACLs among them), mode. Each step is false, with errno set, when
// the new file cannot be given that part; the old file itself then has to
// take the new bytes.
#pragma once
#include <sys/stat.h>

namespace dos {

// The old file's owner and group, before any byte is written (writing would
// waste the room the old file may then need).
[[nodiscard]] bool TakeOverOwner(int newFile, const struct stat& old);

// Once the bytes are written (a write clears set-id bits and file
// capabilities): the old file's extended attributes exactly, none more
// (a default ACL of the folder gave the new file one the old may not have
// had), then its mode, set-id bits included.
[[nodiscard]] bool TakeOverAttributesAndMode(int newFile, int oldFile, const struct stat& old);

}  // namespace dos
