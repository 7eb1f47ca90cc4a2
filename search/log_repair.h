#pragma once
// What a writer killed in the middle of a batch leaves in the logs, and how the next opening
// mends it: a torn last line is cut off, and the chain log and fold log of one kind are brought
// back to the same results. Both run under the logs' locks, so that no live writer is seen half
// way through its batch.
#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// No line of ours is longer; a tail without LF that is longer is not a torn line of ours.
inline constexpr std::size_t kMaxLogLine = 4096;
// A kill in the first batch of a pair may leave one log of it empty and the other holding at most
// this much; a larger log beside an empty one is left alone.
inline constexpr std::size_t kMaxFirstBatch = 64 * 1024;
// How far back from the end the two logs of a pair are compared.
inline constexpr std::size_t kAlignWindow = 1024 * 1024;

// Cuts a last line that does not end with LF (a torn line) back to the end of the last whole
// line. A tail longer than any log line is not ours: it is kept and ended with CR LF, so that the
// next line starts on its own; so is a torn line in a file that cannot be cut (append-only).
// Returns 0 or the errno of the failure.
int MendTornTail(int fd);

// What a result's chain line and fold line have in common: its number, its segment lengths and
// the last card dealt (which is the last card left). Empty for a line that is neither.
std::string ResultKey(std::string_view line);

// Cuts the log of the pair that is ahead of the other back to the other's last result: a killed
// writer may have written its batch to one of them and only part of it, or nothing, to the
// other. Nothing is cut when the other's last result is not among the last results of the
// longer one, nor where a line that is not a result line would go. When one of them is empty,
// the other is cut to nothing only when it holds at most a first batch and was written after the
// empty one last changed (so a log that the user emptied or deleted, which is newer, is never
// the cause of a cut). A file that cannot be cut (append-only) is left as it is. Both descriptors
// must be open for reading and writing. Returns 0 or the errno of the failure.
int AlignPair(int chains, int folds);

}  // namespace velkor
