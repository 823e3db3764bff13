#pragma once
// What the input layer tells scripts and end-to-end tests: this frame's gesture records, running
// totals and the last record of each kind, every action's state and counts, and the device in
// use. Queried as the "input" member of the state line.
#include <string>

namespace pellix {

class KaInput;
namespace Kavra {
class KavraInput;
}

class InputReport {
public:
    static void Install();  // registers the "input" state provider (again is harmless)
    static void RecordGestures(const KaInput& input);       // after each gesture step
    static void RecordActions(const Kavra::KavraInput& k);  // after each action step
    static std::string Json();
    static void Reset();
};

}  // namespace pellix
