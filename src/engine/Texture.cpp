/*
 * Holds RGBA pictures and fills them from bytes, whole files or strips, on the calling thread or
 * on workers. DecodeAsync starts a thread at once or, while the gate is held, queues the job until
 * ReleaseDecodes starts it. RestorePixels is where a worker's result is taken over: it tries the
 * pixels in memory, then makePixels, then the pending decode, and last the source file. The gate's
 * mutex guards its flag and both of its lists.
 */
#include "engine/Texture.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/ImageIO.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/StripedPicture.h"

namespace pellix {

// Width and height are declared before the pixels and so are initialised first; the buffer size
// uses the clamped values, and a negative side gives an empty picture.
Texture::Texture(int w, int h)
    : width(w > 0 ? w : 0),
      height(h > 0 ? h : 0),
      pixels(static_cast<size_t>(width) * height * 4, 0) {}

Texture::~Texture() {
    // Without a device handle there is nothing for the hook to release.
    if (deviceHandle && releaseHook) releaseHook(this);
}

bool Texture::Decode(const uint8_t* data, size_t size) {
    // Decoded into a local buffer, so damaged data leaves the present pixels, size and version as
    // they were.
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!DecodeImage(data, size, rgba, w, h)) return false;
    pixels = std::move(rgba);
    width = w;
    height = h;
    MarkChanged();
    return true;
}

bool Texture::LoadFile(const std::string& absolutePath) {
    std::vector<uint8_t> bytes;
    return AtomicFile::Read(absolutePath, bytes, Resources::kMaxImageBytes) &&
           Decode(bytes.data(), bytes.size());
}

namespace {
// Decodes asked for while held wait here unstarted; their futures come from promises, so one
// given up before the release (a table that turned out damaged) never waits for anything.
struct DecodeGate {
    std::mutex mutex;
    bool held = false;
    std::vector<std::function<void()>> waiting;
    std::vector<std::future<void>> running;  // started by a release
};
DecodeGate& Gate() {
    static DecodeGate gate;
    return gate;
}
}  // namespace

void Texture::HoldDecodes() {
    std::lock_guard lock(Gate().mutex);
    Gate().held = true;
}

void Texture::ReleaseDecodes() {
    std::lock_guard lock(Gate().mutex);
    DecodeGate& g = Gate();
    g.held = false;
    // The future of std::async blocks in its destructor until its thread is done. Only futures
    // already ready are erased here, so a release does not wait for earlier decodes.
    std::erase_if(g.running, [](const std::future<void>& f) {
        return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    // The futures must be kept: a dropped one would block at once and make the jobs run one after
    // another.
    for (auto& job : g.waiting) g.running.push_back(std::async(std::launch::async, std::move(job)));
    g.waiting.clear();
}

void Texture::FinishDecodes() {
    ReleaseDecodes();
    std::vector<std::future<void>> running;
    {
        std::lock_guard lock(Gate().mutex);
        // The list is taken out under the lock and waited for without it, so other threads can
        // still use the gate meanwhile.
        running.swap(Gate().running);
    }
    for (auto& f : running) f.wait();
}

std::future<Texture::Decoded> Texture::DecodeAsync(const std::string& path,
                                                   std::function<int()> strips) {
    // The path is resolved here: the asset folder is the main thread's to change.
    const std::string full = Resources::ResolvePath(path);
    // The job captures the resolved path and the callback by value, since it may run long after
    // this call has returned. An empty path gives a result with ok false.
    auto work = [full, strips = std::move(strips)] {
        Decoded d;
        if (full.empty()) return d;
        StripedPicture::Result r = StripedPicture::Decode(full, strips ? strips() : 1);
        d.ok = r.ok;
        d.rgba = std::move(r.rgba);
        d.width = r.width;
        d.height = r.height;
        return d;
    };
    std::unique_lock lock(Gate().mutex);
    if (!Gate().held) {
        // Unlocked first, as starting the thread needs nothing from the gate.
        lock.unlock();
        return std::async(std::launch::async, std::move(work));
    }
    // Shared because std::function needs a copyable callable and a promise can only be moved.
    auto promise = std::make_shared<std::promise<Decoded>>();
    std::future<Decoded> decoded = promise->get_future();
    Gate().waiting.push_back(
        [promise, work = std::move(work)]() mutable { promise->set_value(work()); });
    return decoded;
}

bool Texture::RestorePixels() {
    // The empty test matters for a 0 x 0 picture, whose required size of 0 any buffer would meet.
    if (pixels.size() >= size_t(width) * height * 4 && !pixels.empty()) return true;
    if (makePixels) {
        makePixels(*this);
        return pixels.size() >= size_t(width) * height * 4 && !pixels.empty();
    }
    if (pendingDecode.valid()) {
        ReleaseDecodes();  // a held decode would never come
        // Taking the result leaves the future invalid, so a later call skips this branch and goes
        // to the source file.
        Decoded d = pendingDecode.get();
        if (d.ok) {
            if (d.width != width || d.height != height)
                Log::Warning("Picture '" + sourceFile + "' is " + std::to_string(d.width) + "x" +
                             std::to_string(d.height) + ", not the " + std::to_string(width) +
                             "x" + std::to_string(height) + " its table says");
            // The decoded size wins over the table's, which keeps the buffer and the dimensions in
            // step.
            pixels = std::move(d.rgba);
            width = d.width;
            height = d.height;
            MarkChanged();
            return true;
        }
        // A file the thread could not read or decode is read once more here, with its cause.
    }
    if (sourceFile.empty() || sourceBroken_) return false;
    // Strips are decoded together into one picture; the single file below goes through LoadBytes
    // and Decode instead.
    if (sourceStrips > 1) {
        StripedPicture::Result r =
            StripedPicture::Decode(Resources::ResolvePath(sourceFile), sourceStrips);
        if (r.ok) {
            pixels = std::move(r.rgba);
            width = r.width;
            height = r.height;
            MarkChanged();
            return true;
        }
        Log::Warning(StripedPicture::Failure(sourceFile, sourceStrips, r));
        sourceBroken_ = true;
        return false;
    }
    std::vector<uint8_t> bytes;
    const bool read = Resources::LoadBytes(sourceFile, bytes);  // says why it cannot read
    if (read && Decode(bytes.data(), bytes.size())) return true;
    if (read)
        Log::Warning("Picture '" + sourceFile + "' cannot be decoded (" +
                     std::to_string(bytes.size()) + " bytes)");
    sourceBroken_ = true;  // said once; the picture stays empty rather than read every frame
    return false;
}

void Texture::DropPixels() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Width and height stay, so RestorePixels can tell that the pixels are gone.
    std::vector<uint8_t>().swap(pixels);
}

uint32_t Texture::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Dropped pixels read as 0, like a point outside the picture.
    if (pixels.size() < size_t(width) * height * 4) return 0;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

}  // namespace pellix
