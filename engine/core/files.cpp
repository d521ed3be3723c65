/*
 * Reads and writes whole files through POSIX descriptors, so that each failing system call can be
 * reported with its errno text. The reader and the writer return false and fill the caller's error
 * string, while the stamp and path checks answer by return value alone. No state is kept between
 * calls.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace mh {
namespace {

// Closes the descriptor on every return path of the reader; a failed open leaves -1, which is
// skipped.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool readRegularFile(const std::string& path, std::string& bytes, std::string& error, std::size_t limit) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) {
        error = "cannot read '" + path + "' (" + std::strerror(errno) + ")";
        return false;
    }
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the path is replaced meanwhile.
    struct stat st{};
    if (::fstat(file.fd, &st) != 0) {
        error = "cannot read '" + path + "' (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "'" + path + "' is " + kindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = "'" + path + "' is " + std::to_string(st.st_size) + " bytes, over the limit of " +
                std::to_string(limit);
        return false;
    }
    // Up to here a failure leaves the caller's bytes untouched; a later one leaves the part read
    // so far.
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot read '" + path + "' (" + std::strerror(errno) + ")";
            return false;
        }
        // A file still growing while read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(n) > limit) {
            error = "'" + path + "' grew past the limit of " + std::to_string(limit) + " bytes";
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    const bool toStdout = path == "-";
    const std::string name = toStdout ? "standard output" : "'" + path + "'";
    if (toStdout) std::fflush(stdout);  // what printf left in its buffer goes first
    const int fd = toStdout ? STDOUT_FILENO : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + name + " (" + std::strerror(errno) + ")";
        return false;
    }
    // A write may take only part of the data: if 4 of 10 bytes go out, the next call starts at
    // offset 4 with 6 left.
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO stands in as the reason.
            error = "cannot write " + name + " (" + std::strerror(n < 0 ? errno : EIO) + ")";
            if (!toStdout) ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Closing can report a write error that was held back, so its result counts; standard output
    // stays open for the rest of the process.
    if (!toStdout && ::close(fd) != 0) {
        error = "cannot write " + name + " (" + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

long long fileStamp(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return -1;
    // Nanoseconds plus weighted size: 2 s and 5 ns with 10 bytes gives 2000000005 + 70 =
    // 2000000075.
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size * 7;
}

bool isSafeRelativePath(const std::string& ref) {
    if (ref.empty() || ref.front() == '/' || ref.find('\\') != std::string::npos) return false;
    // Compares whole parts, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(ref))
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace mh
