/*
 * Turns Unix timestamps into UTC date-times by adding a span to a shared epoch value; negative
 * timestamps give times before 1970, and the DateTime constructor clamps the result.
 */
#pragma once
// Date-times from Unix timestamps.
#include <cstdint>

#include "util/DateTime.h"

namespace pellix {

class DateTimeEx {
public:
    DateTimeEx() = delete;

    // 1970-01-01 00:00:00 UTC.
    static inline const DateTime UnixEpoch{1970, 1, 1, 0, 0, 0, DateTimeKind::Utc};

    static DateTime FromUnixTimestampSeconds(int64_t seconds) {
        return UnixEpoch + TimeSpan::FromSeconds(seconds);
    }
    static DateTime FromUnixTimestampMilliseconds(int64_t milliseconds) {
        return UnixEpoch + TimeSpan::FromMilliseconds(milliseconds);
    }
};

}  // namespace pellix
