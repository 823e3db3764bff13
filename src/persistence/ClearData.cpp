/*
 * Loads KaRemember and then clears it when the component starts.
 */
#include "persistence/ClearData.h"

#include "persistence/KaRemember.h"

namespace pellix {

void ClearData::Start() {
    KaRemember::Load();
    KaRemember::Clear();
}

}  // namespace pellix
