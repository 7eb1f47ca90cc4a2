#pragma once
// Task files on disk: the first line read back as Windows-1251 bytes, a task written whole.
#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "engine/errors.h"

namespace velkor {

// A task never needs more; a longer first line is cut here.
inline constexpr qsizetype kMaxTaskLineBytes = 64 * 1024;

// A task file could not be read or written. what() is the Windows-1251 message of every
// IoError; Message() keeps a file name whole, also one with characters Windows-1251 lacks.
class TaskFileError : public IoError {
 public:
  TaskFileError(const QString& fileName, const QString& reason);
  // The name as given (IoError::FileName is its Windows-1251 form).
  const QString& Path() const { return fileName_; }
  const QString& Reason() const { return reason_; }
  QString Message() const;

 private:
  QString fileName_, reason_;
};

// The first line of a task file without its line end (LF, CR LF or CR), at most its first
// kMaxTaskLineBytes, as Windows-1251 bytes; none when nothing has that name (a link that leads
// nowhere or round in a loop is an error, and so is a FIFO or a socket, which is never waited on).
// A line that is valid UTF-8 and not plain ASCII was written by a UTF-8 editor and is converted; a
// character that Windows-1251 lacks becomes the byte 0x1A, which is no code character, so the slots
// after it stay in place. Throws TaskFileError.
std::optional<std::string> ReadTaskFileLine(const QString& fileName);

// The first line for "Open": ReadTaskFileLine, and an error when the line is not empty but none
// of its slots is a palette caption of either notation (a UTF-16 file, binary data).
std::optional<std::string> ReadTaskForOpen(const QString& fileName);

// Writes the task (Windows-1251 bytes) and CR LF through ReplaceFile: a failure leaves an existing
// file as it was; a device, FIFO (with a reader) or socket is written directly, never replaced.
// Throws TaskFileError.
void WriteTaskFile(const QString& fileName, std::string_view task);

}  // namespace velkor
