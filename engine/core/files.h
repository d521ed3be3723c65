#pragma once
// Whole-file reads for content, scripts and tools, and the two checks every
// cache and reference of content files shares.
#include <cstddef>
#include <string>
#include <string_view>

namespace mh {

// Nothing the game reads (scene, template, clip, font, script, build list) comes
// near this; /dev/zero or a runaway file would otherwise be read until memory runs out.
constexpr std::size_t kMaxInputFileBytes = 64u << 20;

// Reads a regular file whole. Anything else (a folder, a FIFO, a device) is
// refused without blocking, as is a file over `limit` bytes; `error` then says
// why, naming the path.
bool readRegularFile(const std::string& path, std::string& bytes, std::string& error,
                     std::size_t limit = kMaxInputFileBytes);

// Writes all of `bytes` to `path` ("-" is standard output), then flushes and
// closes it, checking each step: a full disk or a closed pipe is an error
// naming the path and the reason, never a silent success.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

inline bool readTextFile(const std::string& path, std::string& text) {
    std::string error;
    return readRegularFile(path, text, error);
}

// Changes whenever the file is rewritten (modification time and size); -1
// when it cannot be read. Caches of read files compare it.
long long fileStamp(const std::string& path);

// A reference to a file under a content folder (a template, a clip): relative,
// no "." or ".." part, no backslash, so it can never climb out of the folder.
bool isSafeRelativePath(const std::string& ref);

}  // namespace mh
