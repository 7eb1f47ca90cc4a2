#include "search/log_repair.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace velkor {
namespace {

// Reads `size` bytes at `offset`; returns 0 or the errno.
int ReadAt(int fd, off_t offset, std::size_t size, std::string& into) {
  into.assign(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, into.data() + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  into.resize(got);
  return 0;
}

int SizeOf(int fd, off_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  size = S_ISREG(st.st_mode) ? st.st_size : -1;
  return 0;
}

int CutAt(int fd, off_t length) {
  return ::ftruncate(fd, length) == 0 ? 0 : errno;
}

// A file that may be appended to but not cut (chattr +a, some network file systems): the
// mending leaves it as it is rather than stop every step.
bool CannotBeCut(int err) {
  return err == EPERM || err == EACCES || err == EROFS || err == EINVAL;
}

bool Digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The last lines of a log, each with the offset where it starts and its key.
struct Tail {
  off_t size = 0;
  bool whole = false;  // the lines start at the start of the file
  std::vector<std::pair<off_t, std::string>> lines;
};

int ReadTail(int fd, std::size_t window, Tail& tail) {
  if (const int err = SizeOf(fd, tail.size)) return err;
  tail.lines.clear();
  if (tail.size <= 0) {
    tail.whole = true;
    return 0;
  }
  const off_t from = std::max<off_t>(0, tail.size - static_cast<off_t>(window));
  std::string bytes;
  if (const int err = ReadAt(fd, from, static_cast<std::size_t>(tail.size - from), bytes))
    return err;
  tail.whole = from == 0;
  std::size_t start = 0;
  if (!tail.whole) {
    // The window starts inside a line, or at a line's start right after an LF.
    std::string before;
    if (const int err = ReadAt(fd, from - 1, 1, before)) return err;
    if (before != "\n") {
      start = bytes.find('\n');
      start = start == std::string::npos ? bytes.size() : start + 1;
    }
  }
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) break;  // a torn tail is mended before
    std::string_view line(bytes.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    tail.lines.emplace_back(from + static_cast<off_t>(start), ResultKey(line));
    start = end + 1;
  }
  return 0;
}

// The key of the last line of a log that ends with LF, read from as few bytes as hold it; empty
// for a line that is no result line (or longer than any of ours).
int LastKey(int fd, off_t size, std::string& key) {
  key.clear();
  for (const std::size_t window : {std::size_t{512}, 2 * kMaxLogLine}) {
    const off_t from = std::max<off_t>(0, size - static_cast<off_t>(window));
    std::string bytes;
    if (const int err = ReadAt(fd, from, static_cast<std::size_t>(size - from), bytes)) return err;
    if (bytes.empty() || bytes.back() != '\n') return 0;
    const std::size_t before =
        bytes.size() < 2 ? std::string::npos : bytes.rfind('\n', bytes.size() - 2);
    if (before == std::string::npos && from > 0) continue;
    std::string_view line(bytes);
    line.remove_prefix(before == std::string::npos ? 0 : before + 1);
    line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    key = ResultKey(line);
    return 0;
  }
  return 0;
}

}  // namespace

int MendTornTail(int fd) {
  off_t size = 0;
  if (const int err = SizeOf(fd, size)) return err;
  if (size <= 0) return 0;
  std::string last;
  if (const int err = ReadAt(fd, size - 1, 1, last)) return err;
  if (last == "\n") return 0;
  const off_t from = std::max<off_t>(0, size - static_cast<off_t>(kMaxLogLine));
  std::string tail;
  if (const int err = ReadAt(fd, from, static_cast<std::size_t>(size - from), tail)) return err;
  const std::size_t lf = tail.rfind('\n');
  const int err = lf != std::string::npos ? CutAt(fd, from + static_cast<off_t>(lf) + 1)
                  : from == 0             ? CutAt(fd, 0)
                                          : EINVAL;
  if (!CannotBeCut(err)) return err;
  // Not a line of ours, or a file that cannot be cut: ended, so that the next line is whole (the
  // descriptor appends).
  const char end[] = "\r\n";
  for (std::size_t done = 0; done < 2;) {
    const ssize_t n = ::write(fd, end + done, 2 - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : ENOSPC;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

std::string ResultKey(std::string_view line) {
  // «N. <cards><cards>…» or «N. c1-c2  //  EFL=e  [fff]  F(n): l1:l2:…  //  (…)»
  const std::size_t dot = line.find(". ");
  if (dot == std::string_view::npos || !Digits(line.substr(0, dot))) return {};
  const std::string_view number = line.substr(0, dot);
  std::string_view rest = line.substr(dot + 2);
  std::string lengths;
  std::string_view card;
  if (!rest.empty() && rest.front() == '<') {
    while (!rest.empty()) {
      const std::size_t close = rest.find('>');
      if (rest.front() != '<' || close == std::string_view::npos || close < 3 || close % 2 == 0)
        return {};
      if (!lengths.empty()) lengths += ':';
      lengths += std::to_string((close - 1) / 2);
      card = rest.substr(close - 2, 2);
      rest.remove_prefix(close + 1);
    }
  } else {
    constexpr std::string_view kSeparator = "  //  ";
    if (rest.size() < 5 || rest[2] != '-' || rest.substr(5, kSeparator.size()) != kSeparator)
      return {};
    card = rest.substr(3, 2);
    const std::size_t f = rest.find("  F(");
    const std::size_t colon = f == std::string_view::npos ? f : rest.find("): ", f);
    if (colon == std::string_view::npos) return {};
    const std::size_t from = colon + 3;
    const std::size_t to = rest.find(kSeparator, from);
    if (to == std::string_view::npos) return {};
    lengths = std::string(rest.substr(from, to - from));
    if (lengths.empty() || !std::all_of(lengths.begin(), lengths.end(),
                                        [](char c) { return c == ':' || (c >= '0' && c <= '9'); }))
      return {};
  }
  if (lengths.empty()) return {};
  return std::string(number) + '|' + lengths + '|' + std::string(card);
}

// Whether the file at `a` last changed before the one at `b`.
bool ChangedBefore(int a, int b) {
  struct stat sa {
  }, sb{};
  if (::fstat(a, &sa) != 0 || ::fstat(b, &sb) != 0) return false;
  return sa.st_mtim.tv_sec < sb.st_mtim.tv_sec ||
         (sa.st_mtim.tv_sec == sb.st_mtim.tv_sec && sa.st_mtim.tv_nsec < sb.st_mtim.tv_nsec);
}

int AlignPair(int chains, int folds) {
  off_t chainsSize = 0, foldsSize = 0;
  if (const int err = SizeOf(chains, chainsSize)) return err;
  if (const int err = SizeOf(folds, foldsSize)) return err;
  if (chainsSize < 0 || foldsSize < 0) return 0;  // a device: nothing to compare or cut
  if (chainsSize == 0 && foldsSize == 0) return 0;
  if (chainsSize == 0 || foldsSize == 0) {
    // A kill in the first batch: one log holds lines, the other none.
    const bool chainsAhead = foldsSize == 0;
    const int aheadFd = chainsAhead ? chains : folds;
    if ((chainsAhead ? chainsSize : foldsSize) > static_cast<off_t>(kMaxFirstBatch) ||
        !ChangedBefore(chainsAhead ? folds : chains, aheadFd))
      return 0;
    Tail ahead;
    if (const int err = ReadTail(aheadFd, kMaxFirstBatch, ahead)) return err;
    for (const auto& line : ahead.lines)
      if (line.second.empty()) return 0;
    const int err = CutAt(aheadFd, 0);
    return CannotBeCut(err) ? 0 : err;
  }
  // Most openings find the two in step: their last lines are enough to tell.
  std::string chainsKey, foldsKey;
  if (const int err = LastKey(chains, chainsSize, chainsKey)) return err;
  if (const int err = LastKey(folds, foldsSize, foldsKey)) return err;
  if (chainsKey.empty() || foldsKey.empty() || chainsKey == foldsKey) return 0;
  Tail s, f;
  if (const int err = ReadTail(chains, kAlignWindow, s)) return err;
  if (const int err = ReadTail(folds, kAlignWindow, f)) return err;
  if (s.lines.empty() || f.lines.empty()) return 0;
  // The one that holds the other's last result further back is ahead by the lines after it.
  for (int pass = 0; pass < 2; ++pass) {
    const Tail& ahead = pass == 0 ? s : f;
    const std::string& last = pass == 0 ? foldsKey : chainsKey;
    for (std::size_t i = ahead.lines.size() - 1; i-- > 0;) {
      if (ahead.lines[i + 1].second.empty()) break;  // a line not of ours: left alone
      if (ahead.lines[i].second == last) {
        const int err = CutAt(pass == 0 ? chains : folds, ahead.lines[i + 1].first);
        return CannotBeCut(err) ? 0 : err;
      }
    }
  }
  return 0;
}

}  // namespace velkor
