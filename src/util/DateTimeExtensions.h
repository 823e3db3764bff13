#pragma once
// Unix timestamps of date-times.
#include <cstdint>

#include "util/DateTime.h"

namespace pellix {

class DateTimeExtensions {
public:
    DateTimeExtensions() = delete;

    // 0 before the epoch, else whole units since it (truncated). Local readings are taken to UTC
    // first, since the epoch is a UTC instant.
    static int64_t ToUnixTimestampSeconds(const DateTime& dateTime);
    static int64_t ToUnixTimestampMilliseconds(const DateTime& dateTime);
    static int64_t ToUnixTimestampMicroseconds(const DateTime& dateTime) {
        return ToUnixTimestampMilliseconds(dateTime) * 1000;
    }
};

}  // namespace pellix
