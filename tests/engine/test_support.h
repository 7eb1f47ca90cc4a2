#pragma once
// Chains and scratch folders for the engine tests.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/chain.h"
#include "engine/notation.h"

// Ru codes as Windows-1251 bytes, to be joined with other literals.
#define TB "\xD2\xE1"   // Тб
#define P7 "7\xEF"      // 7п
#define KK "\xCA\xEA"   // Кк
#define TCH "\xD2\xF7"  // Тч
#define QP "?\xEF"      // ?п

namespace velkor::testing {

// Long statistical loops run this many times shorter under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 10;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// "Jd Kd Kh" -> positions 1, 2, 3 (the rest empty). Codes are Windows-1251 bytes.
inline CardChain ChainOf(std::string_view codes, Notation n) {
  const NotationTables& t = TablesFor(n);
  CardChain chain;
  int p = 0;
  for (std::size_t i = 0; i + 1 < codes.size(); i += 3)
    chain[++p] = t.DeckIndex({codes[i], codes[i + 1]});
  return chain;
}

inline std::string TextOf(const CardChain& chain, Notation n) {
  std::string out;
  for (int p = 1; p <= 36 && !chain.Empty(p); ++p) {
    if (!out.empty()) out += ' ';
    AppendCode(out, TablesFor(n).Code(chain[p]));
  }
  return out;
}

inline bool IsPermutation(const CardChain& chain) {
  bool seen[36] = {};
  for (int p = 1; p <= 36; ++p) {
    if (chain[p] >= 36 || seen[chain[p]]) return false;
    seen[chain[p]] = true;
  }
  return true;
}

// A fresh folder under the system's temporary directory, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("velkor-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace velkor::testing
