#pragma once
// Wipes every stored value when started (a scene used to reset a device).
#include "engine/Component.h"

namespace pellix {

class ClearData : public Component {
public:
    void Start() override;
};

}  // namespace pellix
