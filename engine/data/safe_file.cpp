#include "engine/data/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace farm::data {

namespace fs = std::filesystem;

namespace {

bool isNotFound(const std::error_code& ec) {
  return ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory;
}

// What a look-up's status says, before anything is opened.
FileRead kindOf(const fs::file_status& status, const std::error_code& ec) {
  if (status.type() == fs::file_type::not_found || isNotFound(ec)) return FileRead::Missing;
  if (ec) return FileRead::Refused;
  return fs::is_regular_file(status) ? FileRead::Ok : FileRead::NotAFile;
}

bool startsWith(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the empty last part of a folder written with a slash
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

#ifdef __EMSCRIPTEN__
// The page's file system holds what its packages unpacked and nothing else: no part of a name is
// a link there, so one look-up of the whole name says what a walk part by part would (each look-up
// is a call out to the page's JavaScript, and the start's checks make some 150 of them).
constexpr bool kLinksPossible = false;
#else
constexpr bool kLinksPossible = true;
#endif

// The common case, cheaply: a name of plain parts (no ".", "..", root or trailing slash), none
// of them a link, lies inside its folder as written. One lstat a part, where resolving every part
// of the whole path twice took a dozen calls a file (on the web build each a call into the page's
// file system, some 50 a frame's worth of files at the start). Anything else, a part missing or
// refused included, takes the full resolution, which says which it is.
// `last` is then the last part's status (it is no link), so nothing need look it up again.
bool plainInside(const fs::path& folder, const fs::path& relative, fs::path& resolved, struct stat& last) {
  if (relative.empty() || relative.has_root_path()) return false;
  fs::path at = folder;
  for (const fs::path& part : relative) {
    if (part.empty() || part == "." || part == "..") return false;
    at /= part;
    if (!kLinksPossible) continue;
    if (::lstat(at.c_str(), &last) != 0 || S_ISLNK(last.st_mode)) return false;
  }
  if (!kLinksPossible && ::lstat(at.c_str(), &last) != 0) return false;
  resolved = std::move(at);
  return true;
}

FileRead kindOf(const struct stat& status) { return S_ISREG(status.st_mode) ? FileRead::Ok : FileRead::NotAFile; }

// Every link followed, the folder's own included, for a name plainInside does not take.
FileRead resolveEveryLink(const fs::path& folder, const std::string& relative, fs::path& resolved) {
  std::error_code ec;
  const fs::path root = fs::canonical(folder, ec);
  if (ec) return isNotFound(ec) ? FileRead::Missing : FileRead::Refused;
  resolved = fs::weakly_canonical(root / relative, ec);
  if (ec) return isNotFound(ec) ? FileRead::Missing : FileRead::Refused;
  return startsWith(resolved, root) ? FileRead::Ok : FileRead::Outside;
}

}  // namespace

std::string fileProblem(FileRead result, std::uintmax_t limit) {
  switch (result) {
    case FileRead::Ok: return "";
    case FileRead::Missing: return "no such file";
    case FileRead::NotAFile: return "is not a regular file";
    case FileRead::TooLarge:
      return limit >= (1u << 20) ? "is larger than " + std::to_string(limit >> 20) + " MB"
                                 : "is larger than " + std::to_string(limit >> 10) + " KB";
    case FileRead::Refused: return "cannot be opened (a name too long, a loop of links or no permission)";
    case FileRead::Outside: return "is a link that leads out of its folder";
  }
  return "";
}

SafeFile::SafeFile(const fs::path& path, std::uintmax_t limit) { open(path, limit); }

SafeFile::SafeFile(const fs::path& folder, const std::string& relative, std::uintmax_t limit) {
  fs::path resolved;
  struct stat last {};
  if (plainInside(folder, relative, resolved, last)) {
    result_ = kindOf(last);
    if (result_ == FileRead::Ok) openChecked(resolved, limit);
    return;
  }
  result_ = resolveEveryLink(folder, relative, resolved);
  if (result_ == FileRead::Ok) open(resolved, limit);
}

SafeFile::~SafeFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SafeFile::open(const fs::path& path, std::uintmax_t limit) {
  std::error_code ec;
  result_ = kindOf(fs::status(path, ec), ec);
  if (result_ == FileRead::Ok) openChecked(path, limit);
}

void SafeFile::openChecked(const fs::path& path, std::uintmax_t limit) {
  // Non-blocking: a FIFO put in the file's place since the check opens at once, and fstat tells.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd_ < 0) {
    result_ = errno == ENOENT || errno == ENOTDIR ? FileRead::Missing : FileRead::Refused;
    return;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    result_ = FileRead::Refused;
  else if (!S_ISREG(st.st_mode))
    result_ = FileRead::NotAFile;
  else if (std::uintmax_t(st.st_size) > limit)
    result_ = FileRead::TooLarge;
  if (result_ != FileRead::Ok) {
    ::close(fd_);
    fd_ = -1;
    return;
  }
  size_ = left_ = std::uintmax_t(st.st_size);
}

std::size_t SafeFile::read(void* into, std::size_t bytes) {
  auto* at = static_cast<char*>(into);
  std::size_t got = 0;
  while (fd_ >= 0 && got < bytes && left_ > 0) {
    const auto want = std::size_t(std::min<std::uintmax_t>(bytes - got, left_));
    const ssize_t n = ::read(fd_, at + got, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the file shrank, or a read failed: what was read stands
    got += std::size_t(n);
    left_ -= std::uintmax_t(n);
  }
  return got;
}

bool SafeFile::readAll(std::string& bytes) {
  bytes.resize(std::size_t(left_));
  bytes.resize(read(bytes.data(), bytes.size()));
  return result_ == FileRead::Ok;
}

FileRead resolveInside(const fs::path& folder, const std::string& relative, fs::path& resolved) {
  struct stat last {};
  if (plainInside(folder, relative, resolved, last)) return FileRead::Ok;
  return resolveEveryLink(folder, relative, resolved);
}

FileRead readFile(const fs::path& path, std::string& bytes, std::uintmax_t limit) {
  return readInside(path.parent_path().empty() ? fs::path(".") : path.parent_path(), path.filename().string(), bytes,
                    limit);
}

FileRead readInside(const fs::path& folder, const std::string& relative, std::string& bytes, std::uintmax_t limit) {
  bytes.clear();
  SafeFile file(folder, relative, limit);
  if (!file) return file.result();
  file.readAll(bytes);
  return FileRead::Ok;
}

FileRead checkInside(const fs::path& folder, const std::string& relative, std::uintmax_t limit) {
  fs::path resolved;
  struct stat last {};
  if (plainInside(folder, relative, resolved, last)) {
    if (const FileRead kind = kindOf(last); kind != FileRead::Ok) return kind;
    return std::uintmax_t(last.st_size) > limit ? FileRead::TooLarge : FileRead::Ok;
  }
  if (const FileRead inside = resolveEveryLink(folder, relative, resolved); inside != FileRead::Ok) return inside;
  std::error_code ec;
  const FileRead kind = kindOf(fs::status(resolved, ec), ec);
  if (kind != FileRead::Ok) return kind;
  const std::uintmax_t size = fs::file_size(resolved, ec);
  if (ec) return FileRead::Refused;
  return size > limit ? FileRead::TooLarge : FileRead::Ok;
}

bool isFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_regular_file(kind)) files.push_back(it->path());
  }
  return files;
}

std::vector<fs::path> entriesIn(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
  return entries;
}

}  // namespace farm::data
