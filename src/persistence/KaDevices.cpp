/*
 * Works out this device's identity and its place in the registry. Initialize joins the platform's
 * device identifier and the store's "UniqueID" into localId, so KaRemember::Load, which creates
 * that ID, has to run first. CalculateDeviceCounts then looks localId up and appends it if absent.
 * KaRemember uses localId to recognise this device's own keys.
 */
#include "persistence/KaDevices.h"

#include "engine/Log.h"
#include "engine/PlatformServices.h"
#include "persistence/KaRemember.h"
#include "persistence/LocalSave.h"

namespace pellix {

void KaDevices::Initialize() {
    {
        LocalSave local;
        const std::string unique = KaRemember::String("UniqueID");
        // A device identifier made anew while the store lives on (its file was damaged or
        // lost): the store's registry still names this store's former identity, the one id
        // that ends with its user ID. Taken back, the device finds its own records again.
        if (Platform::Services().DeviceIdIsNew() && !unique.empty()) {
            for (int i = 0; i < Count(); ++i) {
                const std::string id = KaRemember::String("Device" + std::to_string(i));
                // With user ID "AB12CD34EF", the entry "phone7AB12CD34EF" gives "phone7". An entry
                // no longer than the user ID has no device part and is passed over.
                if (id.size() <= unique.size() ||
                    id.compare(id.size() - unique.size(), unique.size(), unique) != 0)
                    continue;
                const std::string former = id.substr(0, id.size() - unique.size());
                if (former != Platform::DeviceId() && Platform::Services().AdoptDeviceId(former)) {
                    Log::Warning("Device identifier: the former one, " + former +
                                 ", is recovered from the saved data");
                    break;
                }
            }
        }
        // Read after the search, so that an adopted identifier is the one used.
        localId = Platform::DeviceId() + unique;
    }
    localIndex = 1;
    Log::Info("Local ID: " + localId);
}

void KaDevices::Reset() {
    // With an empty localId, KaRemember treats no key as this device's own and its flushes count
    // no change.
    localId.clear();
    localIndex = -1;
}

void KaDevices::CalculateDeviceCounts() {
    localIndex = -1;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        if (KaRemember::String("Device" + std::to_string(i)) == localId) {
            localIndex = i;
            break;
        }
    }
    if (localIndex < 0) {
        Log::Info("Playing on new device for first time : " + localId);
        // Entries are numbered from 0, so the count is also the next free index: with two devices
        // known, the new one becomes "Device2" and "NumDevices" 3.
        localIndex = n < 0 ? 0 : n;
        KaRemember::String("Device" + std::to_string(localIndex), localId);
        KaRemember::Int("NumDevices", localIndex + 1);
        Log::Info("Num devices is now " + std::to_string(localIndex + 1));
    } else {
        Log::Info("Playing on device: " + localId);
    }
    Log::Info("Device is index " + std::to_string(localIndex));
    KaRemember::Flush();
}

int KaDevices::Count() {
    const int n = KaRemember::Int("NumDevices");
    // A damaged count is limited only as it is read: -3 gives 0 and 300 gives 256, while the
    // stored number stays.
    if (n < 0) return 0;
    return n > kMaxDevices ? kMaxDevices : n;
}

std::string KaDevices::GetDeviceId(int index) {
    if (index >= 0 && index < Count()) return KaRemember::String("Device" + std::to_string(index));
    Log::Error("ATTEMPTING TO ACCESS NONEXISTANT DEVICE AT INDEX " + std::to_string(index));
    return "";
}

std::string KaDevices::GetReadableName() {
    return Platform::DeviceId();
}

}  // namespace pellix
