// A character device node made with mknod in a test's scratch folder, with the numbers of one of
// the machine's devices (read with stat, never opened), so that a test writes, links and locks
// only its own node. mknod needs root: MakeDeviceLike returns false without it and the test skips
// with kNoDeviceNode.
#pragma once

#include <sys/stat.h>

#include <filesystem>

namespace velkor::testing {

inline constexpr const char* kNoDeviceNode =
    "mknod of a device node in the scratch folder needs root";

inline bool MakeDeviceLike(const std::filesystem::path& node, const char* device) {
  struct stat st {};
  if (::stat(device, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  return ::mknod(node.c_str(), S_IFCHR | 0666, st.st_rdev) == 0;
}

}  // namespace velkor::testing
