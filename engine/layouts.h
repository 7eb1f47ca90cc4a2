#pragma once
// Block layouts of a task: the build of the "variants" file and the draw of one layout.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/progress.h"
#include "engine/random.h"
#include "engine/task_text.h"

namespace velkor {

class Layouts {
 public:
  static constexpr std::int64_t kIndexStride = 1024;  // every 1024th line's offset is kept

  explicit Layouts(std::filesystem::path file = "variants") : file_(std::move(file)) {}
  Layouts(const Layouts&) = delete;  // one owner per scratch file
  Layouts& operator=(const Layouts&) = delete;

  // Analyses the task, writes every layout to the file and draws one. Throws TaskRefused before
  // touching any file, IoError when the file cannot be written (the half-written file is removed).
  void BuildVariants(std::string_view task, const NotationTables& tables, Progress& progress,
                     Random& random);

  // Draws one line of the file and sets every task card's target. Throws IoError.
  void PickVariant(Random& random);

  // Reads line `line` (1-based) of the file and sets the targets from it; the draw's second half.
  void ReadVariant(int line);

  // The task changed: the file no longer belongs to it.
  void Invalidate() {
    VariantsReady_ = false;
    ChosenVariant_ = -1;
  }

  // Takes over the layouts that another object built: the same file, read but never written or
  // removed by this one, and the same targets. Searchers of one run build the layouts once.
  void ShareFrom(const Layouts& built) {
    file_ = built.file_;
    analysis_ = built.analysis_;
    lineIndex_ = built.lineIndex_;
    VariantCount_ = built.VariantCount_;
    ChosenVariant_ = built.ChosenVariant_;
    VariantsReady_ = built.VariantsReady_;
    wroteFile_ = false;
    lastSkipped_ = 0;
  }

  // Removes the file if this object wrote it and it is still a regular file.
  void RemoveFile();

  bool VariantsReady() const { return VariantsReady_; }
  std::int64_t VariantCount() const { return VariantCount_; }
  int ChosenVariant() const { return ChosenVariant_; }
  const TaskAnalysis& Analysis() const { return analysis_; }
  const std::vector<TaskCard>& TaskCards() const { return analysis_.TaskCards; }
  const std::filesystem::path& file() const { return file_; }
  // Lines passed over by the last draw before the line it read.
  std::int64_t LastSkippedLines() const { return lastSkipped_; }

 private:
  void CheckOverwrite() const;
  void WriteFile(Progress& progress);

  std::filesystem::path file_;
  TaskAnalysis analysis_;
  std::vector<std::int64_t> lineIndex_;  // offset of line 1 + k * kIndexStride
  std::int64_t VariantCount_ = 0;
  int ChosenVariant_ = -1;
  bool VariantsReady_ = false;
  bool wroteFile_ = false;
  std::int64_t lastSkipped_ = 0;
};

}  // namespace velkor
