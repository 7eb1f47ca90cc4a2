#pragma once
// How many processors a process may keep busy: a container or a batch job gives it a CPU quota
// in its cgroup, which the affinity mask does not show.
#include <filesystem>
#include <optional>
#include <string>

namespace velkor {

// The tightest CPU quota on the process's cgroup or any cgroup above it, rounded up to whole
// processors (at least 1), or none. `cgroupFile` is the text of /proc/self/cgroup, `root` where
// the cgroup file systems are mounted (/sys/fs/cgroup): the unified one (cpu.max), or the cpu
// controller of version 1 (cpu.cfs_quota_us over cpu.cfs_period_us).
std::optional<int> CgroupCpuLimit(const std::string& cgroupFile, const std::filesystem::path& root);

}  // namespace velkor
