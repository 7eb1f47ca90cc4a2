#pragma once
// What both programs do before anything else.

namespace velkor {

struct StartState {
  bool stdoutWasClosed = false;  // descriptor 1 now leads to /dev/null: what goes there is lost
};

// Opens /dev/null onto each of the descriptors 0, 1 and 2 that is closed, so that no file opened
// later takes the place of a standard stream, and ignores SIGXFSZ, so that a write beyond the
// file-size limit fails with EFBIG and takes the normal error path instead of ending the process.
StartState PrepareProcess() noexcept;

}  // namespace velkor
