#pragma once
// The gesture records KaInput rebuilds every frame, and the view readers walk them through.
// Positions are screen pixels with the origin at the bottom left and y upwards.
#include <cstdint>

#include "engine/Log.h"
#include "engine/Math.h"

namespace pellix {

struct BaseInput {
    int64_t touchID = 0;  // the engine's finger id; negative for mouse-driven touches
    bool consumed = false;
    bool active = false;
};

struct Tap : BaseInput {
    Vec2 pos;
    int count = 1;  // 1 single, 2 double, ...
};

struct Flick : BaseInput {
    Vec2 dir;     // unit direction
    Vec2 vector;  // pixels per second
    Vec2 startPos;
    bool onRelease = false;  // made by lifting the finger rather than during the stroke
};

struct Hold : BaseInput {
    Vec2 pos;
    float lifetime = 0;  // seconds in place
    bool hasMoved = false;
    bool firstHold = false;
};

enum class SlideState : int32_t { NEW = 0, HELD = 1, RELEASED = 2 };

struct Slide : BaseInput {
    Vec2 curPos, prevPos, rootPos, startPos;
    float lifetime = 0;
    bool moved = false;
    bool flick = false;
    bool released = false;  // always false: the release frame is told by `state`
    SlideState state = SlideState::NEW;
};

// A view over one record pool: counts and walks the active records nobody has consumed yet.
template <class T>
class TouchArray {
public:
    T* inputs = nullptr;
    int poolSize = 0;
    int size = 0;

    void SetInputs(T* pool, int poolLength) {
        inputs = pool;
        poolSize = pool ? poolLength : 0;
        size = 0;
        for (int i = 0; i < poolSize; ++i)
            if (inputs[i].active && !inputs[i].consumed) ++size;
    }
    int Count() const { return size; }

    // The idx-th active, unconsumed record in pool order; none when there is no such record.
    T* Get(int idx) {
        if (idx < 0 || idx >= size) Log::Error("TouchArray.Get: index out of range");
        int seen = 0;
        for (int i = 0; i < poolSize && idx >= 0; ++i) {
            if (!inputs[i].active || inputs[i].consumed) continue;
            if (seen++ == idx) return &inputs[i];
        }
        Log::Error("Get input failed.");
        return nullptr;
    }

    // Marks one record consumed (KaInput::Consume also silences the finger for later frames).
    void Consume(T* input) {
        if (!input) return;
        if (input->active && !input->consumed && size > 0) --size;
        input->consumed = true;
    }
};

}  // namespace pellix
