#pragma once
// The registry of the player's devices, kept in the cloud-mirrored store: "NumDevices" and
// "Device" + i. Per-device keys carry `localId`, which makes this device their authority when
// cloud copies merge.
#include <string>

namespace pellix {

class KaDevices {
public:
    KaDevices() = delete;

    // A registry claiming more devices than this is damaged; only this many are searched.
    static constexpr int kMaxDevices = 256;

    static inline std::string localId;
    static inline int localIndex = -1;

    static void Initialize();
    static void CalculateDeviceCounts();
    static int Count();
    static std::string GetDeviceId(int index);
    static std::string GetReadableName();
    static void Reset();
};

}  // namespace pellix
