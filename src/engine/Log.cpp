#include "engine/Log.h"

#include <cstdio>

#include "engine/GameObject.h"

namespace pellix {
namespace {
std::vector<LogEntry>& RecordStore() {
    static std::vector<LogEntry> record;
    return record;
}
bool g_echo = true;
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text, const GameObject* context) {
    auto& record = RecordStore();
    if (record.size() >= kMaxRecord) record.erase(record.begin(), record.begin() + kMaxRecord / 2);
    LogEntry entry{level, std::string(text), context ? context->name : std::string()};
    if (g_echo) {
        if (entry.context.empty())
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), entry.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), entry.text.c_str(),
                         entry.context.c_str());
    }
    record.push_back(std::move(entry));
}

void Log::Info(std::string_view text, const GameObject* context) {
    Write(LogLevel::Info, text, context);
}
void Log::Warning(std::string_view text, const GameObject* context) {
    Write(LogLevel::Warning, text, context);
}
void Log::Error(std::string_view text, const GameObject* context) {
    Write(LogLevel::Error, text, context);
}

const std::vector<LogEntry>& Log::Record() {
    return RecordStore();
}
void Log::ClearRecord() {
    RecordStore().clear();
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}

int Log::Count(std::string_view fragment) {
    int n = 0;
    for (const auto& e : RecordStore())
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}
int Log::Count(LogLevel level, std::string_view fragment) {
    int n = 0;
    for (const auto& e : RecordStore())
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace pellix
