// Decoding a picture kept in strips: the files are read and their headers checked on the
// calling thread, then the strips inflate on worker threads while it makes the picture's
// buffer, and each strip's rows are made in their place in it.
#include "engine/StripedPicture.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <semaphore>
#include <system_error>
#include <thread>

#include "engine/ImageIO.h"
#include "engine/Resources.h"

namespace pellix::StripedPicture {
namespace {
constexpr int kMaxHeight = 8192;  // as DecodeImage: no absurd allocations

// Shared by every decode: two atlases decoding at once never take more cores between them.
std::counting_semaphore<kMaxStrips>& Permits() {
    static std::counting_semaphore<kMaxStrips> permits(Workers());
    return permits;
}
}  // namespace

std::string PartPath(const std::string& path, int index) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : "";
    return stem + "." + std::to_string(index) + extension;
}

int Workers() {
    // Every core the process may run on (a container or `taskset` may allow fewer than the
    // machine has), at least two: while the strips decode, the main thread only builds the
    // scene (a small share of the work) and then waits for these pixels.
    static const int workers = [] {
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        cpu_set_t set;
        if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
        return std::clamp(cores, 2, kMaxStrips);
    }();
    return workers;
}

Result Decode(const std::string& path, int strips) {
    Result r;
    strips = std::clamp(strips, 1, kMaxStrips);
    auto fail = [&](int part, std::string cause, size_t bytes) {
        r.failedPart = part;
        r.cause = std::move(cause);
        r.failedBytes = bytes;
        r.rgba.clear();
        return std::move(r);
    };
    std::vector<std::vector<uint8_t>> bytes(static_cast<size_t>(strips));
    std::vector<size_t> sizes(static_cast<size_t>(strips), 0);
    std::vector<int> top(static_cast<size_t>(strips) + 1, 0);
    for (int i = 0; i < strips; ++i) {
        const std::string file = strips == 1 ? path : PartPath(path, i);
        std::string cause;
        if (!Resources::ReadResolved(file, bytes[i], Resources::kMaxImageBytes, cause))
            return fail(i, cause, 0);
        int w = 0, h = 0;
        if (!ImageSize(bytes[i].data(), bytes[i].size(), w, h) || (i > 0 && w != r.width) ||
            top[i] + h > kMaxHeight)
            return fail(i, "", bytes[i].size());
        sizes[i] = bytes[i].size();
        r.width = w;
        top[i + 1] = top[i] + h;
    }
    r.height = top[strips];
    const size_t rowBytes = static_cast<size_t>(r.width) * 4;

    // The strips inflate while this thread makes the picture's buffer (tens of milliseconds of
    // page faults for a big atlas); each strip's rows are then made in their place in it.
    std::atomic<int> next{0};
    std::atomic<int> firstFailed{strips};
    std::atomic<bool> bufferReady{false};
    auto work = [&] {
        for (int i; (i = next.fetch_add(1)) < strips;) {
            const auto rows = [&]() -> uint8_t* {
                bufferReady.wait(false);
                return r.rgba.empty() ? nullptr : &r.rgba[top[i] * rowBytes];
            };
            Permits().acquire();
            const bool ok = DecodeImageInto(bytes[i].data(), bytes[i].size(), r.width,
                                            top[i + 1] - top[i], rows);
            Permits().release();
            std::vector<uint8_t>().swap(bytes[i]);
            if (!ok) {
                int seen = firstFailed.load();
                while (i < seen && !firstFailed.compare_exchange_weak(seen, i)) {
                }
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int k = 0; k < std::min(strips, Workers()); ++k) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no thread to be had: the ones running share the strips
        }
    }
    try {
        r.rgba.resize(static_cast<size_t>(r.width) * r.height * 4);
    } catch (const std::bad_alloc&) {
        r.rgba.clear();  // no room: every strip counts as failed, no thread is left waiting
    }
    bufferReady = true;
    bufferReady.notify_all();
    work();
    for (std::thread& t : helpers) t.join();
    if (firstFailed < strips) {
        const int part = firstFailed;
        return fail(part, "", sizes[part]);
    }
    r.ok = true;
    return r;
}

std::string Failure(const std::string& path, int strips, const Result& result) {
    const std::string part = strips > 1 ? PartPath(path, result.failedPart) : path;
    if (!result.cause.empty()) return "Cannot read asset '" + part + "': " + result.cause;
    return "Picture '" + part + "' cannot be decoded" +
           (result.failedBytes ? " (" + std::to_string(result.failedBytes) + " bytes)" : "");
}

}  // namespace pellix::StripedPicture
