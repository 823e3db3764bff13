/*
 * Measures the span from the Unix epoch to a date-time in ticks and cuts it down to whole seconds
 * or milliseconds.
 */
#include "util/DateTimeExtensions.h"

#include "util/DateTimeEx.h"

namespace pellix {

namespace {

TimeSpan SinceEpoch(const DateTime& dateTime) {
    // Unspecified readings are taken as UTC here, whereas ToUniversalTime would treat them as
    // local.
    const DateTime utc =
        dateTime.Kind() == DateTimeKind::Local ? dateTime.ToUniversalTime() : dateTime;
    return utc - DateTimeEx::UnixEpoch;
}

}  // namespace

int64_t DateTimeExtensions::ToUnixTimestampSeconds(const DateTime& dateTime) {
    const TimeSpan span = SinceEpoch(dateTime);
    return span.ticks < 0 ? 0 : span.ticks / TimeSpan::kTicksPerSecond;
}

int64_t DateTimeExtensions::ToUnixTimestampMilliseconds(const DateTime& dateTime) {
    const TimeSpan span = SinceEpoch(dateTime);
    return span.ticks < 0 ? 0 : span.ticks / TimeSpan::kTicksPerMillisecond;
}

}  // namespace pellix
