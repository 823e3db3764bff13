// Translation files are outside input: any bytes must read as a table or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "text/LocalizationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    pellix::Log::SetEcho(false);
    pellix::TranslationTable table;
    std::string error;
    pellix::LocalizationData::ParseTable(
        std::string_view(reinterpret_cast<const char*>(data), size), table, &error);
    pellix::Log::ClearRecord();
    return 0;
}
