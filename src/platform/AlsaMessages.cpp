// Routes ALSA's error messages into the log. SDL loads ALSA at run time, so the library is
// looked up the same way (by its soname: the very copy SDL uses) instead of being linked.
#include "platform/AlsaMessages.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/Log.h"

namespace pellix {
namespace {

// ALSA's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* fmt, ...);
using SetHandler = int (*)(AlsaErrorHandler);

void ToLog(const char* file, int line, const char* function, int err, const char* fmt, ...) {
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string where = std::string(file ? file : "?") + ":" + std::to_string(line);
    if (function) where += " (" + std::string(function) + ")";
    std::string message = "ALSA " + where + ": " + text;
    if (err) message += " [error " + std::to_string(err) + "]";
    Log::Debug(message);
}

}  // namespace

void RouteAlsaMessagesToLog() {
    static bool done = false;
    if (done) return;
    done = true;
    // Kept loaded for the run: the handler must stay valid as long as ALSA may call it.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;  // no ALSA: SDL will use another driver or none, and says so itself
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&ToLog);
}

}  // namespace pellix
