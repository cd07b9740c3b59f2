#pragma once
// Files named by outside input (scene data, pictures, sounds, prepared pictures, the
// folders on the command line), opened so that nothing the file system holds can stop
// the game: no call throws, a pipe or device is never opened for reading (opening a
// FIFO alone would block), a name the file system refuses (too long, a loop of links)
// is a fault like a missing file, and no read goes past the size the file had when it
// was opened, nor past the limit the reader gives.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/data_limits.h"

namespace farm::data {

enum class FileRead {
  Ok,
  Missing,
  NotAFile,  // a folder, a pipe, a device, or a link to one
  TooLarge,
  Refused,  // the file system refuses the name: too long, a loop of links, no permission
  Outside,  // a link that leads out of the folder the name is kept inside
};

// "is not a regular file", ... for a fault line; `limit` is the bound a TooLarge broke.
std::string fileProblem(FileRead result, std::uintmax_t limit = kMaxFileBytes);

// A regular file open for reading, read in pieces up to the size it had when opened.
class SafeFile {
 public:
  // The type is checked before opening and again on the open file (without blocking
  // on a FIFO swapped in between); a file larger than `limit` is not opened.
  SafeFile(const std::filesystem::path& path, std::uintmax_t limit);
  // `relative` resolved inside `folder` first, links included (see resolveInside).
  SafeFile(const std::filesystem::path& folder, const std::string& relative, std::uintmax_t limit);
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  FileRead result() const { return result_; }
  explicit operator bool() const { return result_ == FileRead::Ok; }
  std::uintmax_t size() const { return size_; }
  // Up to `bytes` more of the file, fewer at its end; 0 at the end or on a failed read.
  std::size_t read(void* into, std::size_t bytes);
  // The rest of the file.
  bool readAll(std::string& bytes);

 private:
  void open(const std::filesystem::path& path, std::uintmax_t limit);
  // `path` known to be a regular file a moment ago.
  void openChecked(const std::filesystem::path& path, std::uintmax_t limit);

  int fd_ = -1;
  FileRead result_ = FileRead::Missing;
  std::uintmax_t size_ = 0;
  std::uintmax_t left_ = 0;
};

// `relative` under `folder`, with every link followed, as long as it stays inside the
// folder (itself resolved too: a folder reached through a link is fine). Ok with a path to
// open (as written where no part of `relative` is a link, else resolved), or why not; a
// path that does not exist yet resolves as far as it goes.
FileRead resolveInside(const std::filesystem::path& folder, const std::string& relative,
                       std::filesystem::path& resolved);

// A whole file of at most `limit` bytes. The name keeps to the folder it sits in: a link
// there may not lead out of it.
FileRead readFile(const std::filesystem::path& path, std::string& bytes, std::uintmax_t limit = kMaxFileBytes);
// A whole file named relative to `folder`, kept inside it.
FileRead readInside(const std::filesystem::path& folder, const std::string& relative, std::string& bytes,
                    std::uintmax_t limit);
// What kind of thing `relative` inside `folder` is, without opening it: Ok for a regular
// file of at most `limit` bytes.
FileRead checkInside(const std::filesystem::path& folder, const std::string& relative, std::uintmax_t limit);

// Whether `path` is a folder: false, not an exception, for a name the file system refuses.
bool isFolder(const std::filesystem::path& path);
// The regular files of a folder (links to regular files included), in no set order;
// entries the file system refuses are left out.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);
// Every entry of a folder, whatever it is (a pipe or a loop of links included, for its reader
// to name), in no set order.
std::vector<std::filesystem::path> entriesIn(const std::filesystem::path& folder);

}  // namespace farm::data
