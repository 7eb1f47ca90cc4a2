// A file system of a few KiB of its own, mounted on an empty folder, for the tests of a full
// disk; Fill() leaves no free byte. Mounting needs root (or a user namespace): Ok() says whether
// it worked, and a test skips without it.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <string>

namespace velkor::testing {

class SmallTmpfs {
 public:
  SmallTmpfs(const std::string& folder, int kib) : folder_(folder) {
    const std::string size = "size=" + std::to_string(kib) + "k";
    ok_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, size.c_str()) == 0;
  }
  ~SmallTmpfs() {
    if (ok_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;
  bool Ok() const { return ok_; }
  // A file "filler" that takes every free block.
  void Fill() const {
    const int fd = ::open((folder_ + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    const std::string block(512, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
  }

 private:
  std::string folder_;
  bool ok_ = false;
};

}  // namespace velkor::testing
