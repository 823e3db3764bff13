#include "platform/LineReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pellix {
namespace {
constexpr size_t kMaxLine = 1 << 20;
}  // namespace

void LineReader::Read(int timeoutMs, std::vector<std::string>& lines) {
    if (ended_) return;
    pollfd p = {fd_, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) return;  // a signal: the caller asks again
    if (ready == 0) return;
    char buffer[16384];
    const ssize_t n = ready < 0 ? -1 : read(fd_, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // End of input (or an input that cannot be read, which ends it just the same).
        ended_ = true;
        if (!pending_.empty()) lines.push_back(std::move(pending_));
        pending_.clear();
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < size_t(n); ++i) {
        if (buffer[i] != '\n') continue;
        pending_.append(buffer + start, i - start);
        if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
        lines.push_back(std::move(pending_));
        pending_.clear();
        start = i + 1;
    }
    pending_.append(buffer + start, size_t(n) - start);
    // A line that never ends is still a line: it goes to the caller (who refuses it) rather
    // than growing without bound.
    if (pending_.size() > kMaxLine) {
        lines.push_back(std::move(pending_));
        pending_.clear();
    }
}

}  // namespace pellix
