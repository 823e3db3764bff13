#pragma once
// Reads text lines from a file descriptor (standard input) as they arrive, waiting only as long
// as asked, so a frame loop can keep running while a program writes its next lines.
#include <string>
#include <vector>

namespace pellix {

class LineReader {
public:
    explicit LineReader(int fd) : fd_(fd) {}

    // Waits up to `timeoutMs` (-1: until something arrives, 0: not at all) for input and appends
    // every complete line read, without its line end. At the end of input the last line is
    // delivered even without a line end, and `ended()` turns true.
    void Read(int timeoutMs, std::vector<std::string>& lines);
    bool ended() const { return ended_; }

private:
    int fd_;
    bool ended_ = false;
    std::string pending_;  // a line whose end has not arrived yet
};

}  // namespace pellix
