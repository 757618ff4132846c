// Reading files that may be hostile: only regular files are read (a device,
// a pipe or a directory is refused without blocking on it), and no read goes
// past its cap, whatever size the file claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class FileReadStatus {
  Ok,
  CannotOpen,      // missing, or no right to read it
  NotRegularFile,  // a device, pipe, socket or directory
  ReadFailed,      // an error while reading
};

// At most maxBytes bytes from the start of the file into `out`; `more` tells
// whether the file goes on past them. `out` is left empty on failure.
FileReadStatus ReadFileHead(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out, bool& more);

// A whole file, or nothing when it cannot be read, is not a regular file or
// exceeds maxBytes.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::size_t maxBytes);

// Whether the path opens for reading; never waits on a pipe.
bool CanOpenForReading(const std::string& path);

}  // namespace platform
