#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellix {
namespace {
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

namespace {
// Writes `data` to a new file `temp` (made anew: a FIFO left under that name would block the
// write, a link there would be followed) and flushes it to the disk.
bool WriteFlushed(const std::string& temp, const void* data, size_t size, std::string* error) {
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temp);
    const char* p = static_cast<const char*>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(error, "cannot write " + temp);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Fail(error, "cannot flush " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    ::close(fd);
    return true;
}

// The new name lives in the folder; flush it so it survives a power cut too.
void FlushFolder(const std::string& path) {
    const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}
}  // namespace

bool AtomicFile::Replace(const std::string& path, const void* data, size_t size,
                         std::string* error) {
    // One fixed name per target: a crash leaves at most this one file, reused next time.
    // Writers of one target are serialised by their owners (one process per data folder, the
    // service's folder lock).
    const std::string temp = path + ".tmp";
    if (!WriteFlushed(temp, data, size, error)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot rename " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    FlushFolder(path);
    return true;
}

bool AtomicFile::Create(const std::string& path, const void* data, size_t size, bool* existed,
                        std::string* error) {
    if (existed) *existed = false;
    // A name of this process's own: writers that no lock keeps apart never share it.
    const std::string temp = path + ".new" + std::to_string(::getpid());
    if (!WriteFlushed(temp, data, size, error)) return false;
    const int linked = ::link(temp.c_str(), path.c_str());
    const int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        errno = linkErrno;
        if (existed) *existed = linkErrno == EEXIST;
        return Fail(error, "cannot create " + path);
    }
    FlushFolder(path);
    return true;
}

std::string AtomicFile::SpecialKind(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string AtomicFile::SpecialKind(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return SpecialKind(static_cast<unsigned>(st.st_mode));
}

bool AtomicFile::Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes,
                      std::string* error) {
    out.clear();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come; a regular file
    // ignores the flag.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return Fail(error, "cannot open " + path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        Fail(error, "cannot inspect " + path);
        ::close(fd);
        return false;
    }
    if (const std::string kind = SpecialKind(static_cast<unsigned>(st.st_mode)); !kind.empty()) {
        ::close(fd);
        if (error) *error = path + " is " + kind + ", not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        if (error) *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, "cannot read " + path);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;  // shrank while reading: keep what is there
        got += static_cast<size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return true;
}

bool AtomicFile::MoveAside(const std::string& path, std::string* error) {
    if (::rename(path.c_str(), (path + ".corrupt").c_str()) == 0) return true;
    return Fail(error, "cannot move " + path + " aside");
}

bool AtomicFile::Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace pellix
