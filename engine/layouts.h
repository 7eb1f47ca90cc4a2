#pragma once
// Block layouts of a task: the build of the "variants" file and the draw of one layout.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layout_rank.h"
#include "engine/progress.h"
#include "engine/random.h"
#include "engine/task_text.h"

namespace velkor {

// What the name "variants" must still lead to for the file to be this run's: the same device and
// inode to be read; also the same size and modification time to be replaced or removed, since a
// file made after ours was deleted can get its inode number.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modifiedNs = 0;
  bool SameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
  bool operator==(const FileIdentity&) const = default;
};

// The size of the "variants" file of a task with `lines` layouts, at most: every line as long as
// its longest form.
std::uint64_t VariantsBytesAtMost(const TaskAnalysis& analysis, std::uint64_t lines);

// Layouts reached by number instead of through a file: a search on any size of task.
struct UnlistedLayouts {};

class Layouts {
 public:
  static constexpr std::int64_t kIndexStride = 1024;  // every 1024th line's offset is kept

  explicit Layouts(std::filesystem::path file = "variants") : file_(std::move(file)) {}
  // No file: the build counts the layouts (up to 64 bits) and every draw unranks its number into
  // the line the file would hold, with the same draws as the file's below 2^31 layouts.
  explicit Layouts(UnlistedLayouts) : listed_(false) {}
  Layouts(const Layouts&) = delete;  // one owner per scratch file
  Layouts& operator=(const Layouts&) = delete;

  // Analyses the task, writes every layout to a new file beside the target, puts it in place of
  // the target and draws one. Throws TaskRefused before touching any file, IoError when the file
  // cannot be written (the half-written file is removed) or when the name holds something other
  // than nothing or a regular file of block layouts (a link, a folder, a user's file), and
  // BuildCancelled when `progress` declines the build or cancels it (the half-written file is
  // removed, and a file that stood at the name is left as it was).
  void BuildVariants(std::string_view task, const NotationTables& tables, Progress& progress,
                     Random& random);

  // Draws one line of the file (or its number) and sets every task card's target. Throws IoError,
  // also when the name no longer leads to the file that the build put there (the layouts are
  // then stale).
  void PickVariant(Random& random);

  // Reads line `line` (1-based) of the file and sets the targets from it; the draw's second half.
  void ReadVariant(int line);

  // The task changed: the file no longer belongs to it.
  void Invalidate() {
    VariantsReady_ = false;
    ChosenVariant_ = -1;
    ChosenLine_ = 0;
  }

  // Takes over the layouts that another object built: the same file, read but never written or
  // removed by this one, and the same targets. Searchers of one run build the layouts once.
  void ShareFrom(const Layouts& built) {
    file_ = built.file_;
    analysis_ = built.analysis_;
    lineIndex_ = built.lineIndex_;
    ranks_ = built.ranks_;
    listed_ = built.listed_;
    VariantCount_ = built.VariantCount_;
    LayoutCount_ = built.LayoutCount_;
    ChosenVariant_ = built.ChosenVariant_;
    ChosenLine_ = built.ChosenLine_;
    VariantsReady_ = built.VariantsReady_;
    written_ = built.written_;
    removes_ = false;
    lastSkipped_ = 0;
  }

  // Removes the file if this object wrote it and the name still leads to that very file.
  void RemoveFile();

  bool VariantsReady() const { return VariantsReady_; }
  std::int64_t VariantCount() const { return VariantCount_; }
  int ChosenVariant() const { return ChosenVariant_; }
  // The number of layouts and the line drawn last (1-based) in 64 bits, for unlisted layouts too.
  std::uint64_t LayoutCount() const { return LayoutCount_; }
  std::uint64_t ChosenLine() const { return ChosenLine_; }
  const std::vector<TaskCard>& TaskCards() const { return analysis_.TaskCards; }
  const std::filesystem::path& FilePath() const { return file_; }
  // Lines passed over by the last draw before the line it read.
  std::int64_t LastSkippedLines() const { return lastSkipped_; }

 private:
  bool CheckOverwrite() const;  // whether a file stands there now
  void WriteFile(Progress& progress);
  void PutInPlace(const std::string& temporary);
  void SetTargets(const std::vector<LayoutTriple>& blocks);

  std::filesystem::path file_;
  TaskAnalysis analysis_;
  std::vector<std::int64_t> lineIndex_;  // offset of line 1 + k * kIndexStride
  std::int64_t VariantCount_ = 0;
  std::uint64_t LayoutCount_ = 0;
  int ChosenVariant_ = -1;
  std::uint64_t ChosenLine_ = 0;
  LayoutRanks ranks_;
  bool listed_ = true;
  bool VariantsReady_ = false;
  std::optional<FileIdentity> written_;  // the file the last build put in place
  bool removes_ = false;                 // this object built it and removes it at the end
  std::int64_t lastSkipped_ = 0;
};

}  // namespace velkor
