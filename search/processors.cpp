#include "search/processors.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace velkor {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return std::nullopt;
  return line;
}

std::optional<double> Number(const std::string& text) {
  std::istringstream in(text);
  double value = 0;
  if (!(in >> value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Processors of a quota of `quota` per `period`; none for "max" or a quota of -1.
std::optional<int> Processors(std::optional<double> quota, std::optional<double> period) {
  if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
  return std::max(1, static_cast<int>(std::ceil(*quota / *period - 1e-9)));
}

// "cpu.max": «QUOTA PERIOD» or «max PERIOD».
std::optional<int> UnifiedLimit(const fs::path& dir) {
  const auto line = FirstLine(dir / "cpu.max");
  if (!line) return std::nullopt;
  std::istringstream in(*line);
  std::string quota, period;
  in >> quota >> period;
  if (quota == "max") return std::nullopt;
  return Processors(Number(quota), Number(period));
}

std::optional<int> Version1Limit(const fs::path& dir) {
  const auto quota = FirstLine(dir / "cpu.cfs_quota_us");
  const auto period = FirstLine(dir / "cpu.cfs_period_us");
  if (!quota || !period) return std::nullopt;
  return Processors(Number(*quota), Number(*period));
}

// The tightest limit on `path` (below `mount`) and on each folder above it up to `mount`.
template <typename Limit>
std::optional<int> Tightest(const fs::path& mount, const std::string& path, Limit limit) {
  std::optional<int> most;
  fs::path dir = mount;
  std::vector<fs::path> chain{dir};
  for (const fs::path& part : fs::path(path).relative_path()) {
    if (part == "..") return std::nullopt;  // not a path that a cgroup has
    dir /= part;
    chain.push_back(dir);
  }
  for (const fs::path& d : chain)
    if (const auto n = limit(d); n && (!most || *n < *most)) most = n;
  return most;
}

}  // namespace

std::optional<int> CgroupCpuLimit(const std::string& cgroupFile, const fs::path& root) {
  std::optional<int> most;
  auto take = [&](std::optional<int> n) {
    if (n && (!most || *n < *most)) most = n;
  };
  std::istringstream lines(cgroupFile);
  // «ID:CONTROLLERS:PATH»; the unified hierarchy has ID 0 and no controllers.
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (line.compare(0, first, "0") == 0 && controllers.empty()) {
      take(Tightest(root, path, UnifiedLimit));
      continue;
    }
    std::istringstream names(controllers);
    bool cpu = false;
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    // Mounted under the controllers' joint name ("cpu,cpuacct"), often linked as "cpu".
    for (const fs::path& mount : {root / controllers, root / "cpu"}) {
      std::error_code error;
      if (!fs::is_directory(mount, error)) continue;
      take(Tightest(mount, path, Version1Limit));
      break;
    }
  }
  return most;
}

}  // namespace velkor
