#pragma once
// The one way a file that the user names is written: a regular file is replaced whole or not at
// all, a link is followed and its target replaced, a device, FIFO or socket is written directly.
#include <string>
#include <string_view>

namespace velkor {

struct ReplaceOptions {
  // A FIFO that no program reads yet: wait for a reader, as a shell's redirection does (for a
  // program without a window), or fail at once (a window must not hang on a save).
  bool waitForReader = false;
};

// Checks that `name` can take a file, before a long run whose output comes at its end: the folder
// exists and takes a new file (or the file itself may be written), and the name is no directory.
// Writes nothing. Throws IoError naming `name` with the system's reason.
void CheckReplaceable(const std::string& name);

// Writes `bytes` to what `name` leads to.
// - A regular file, or nothing yet: the bytes go to a new file beside it, every write, the fsync
//   and the close checked; it takes the old file's mode (and owner, where that is allowed) and
//   then its name, so that a failure leaves the old file as it was. Where the folder takes no new
//   file but the file may be written, it is written in place, the only way it can be saved there.
// - A symbolic link: followed to the end; its target is replaced as above and the link kept. A
//   link to nothing creates its target.
// - A character device, FIFO or socket: written directly, never replaced.
// - "/dev/stdout", "/dev/stderr", "/dev/fd/N", "/proc/self/fd/N": that descriptor, written where
//   it stands (a file that it leads to keeps what was written to it before).
// - A directory, a block device, a missing folder: an error.
// Throws IoError naming `name` (not the temporary file) with the system's reason.
void ReplaceFile(const std::string& name, std::string_view bytes,
                 const ReplaceOptions& options = {});

}  // namespace velkor
