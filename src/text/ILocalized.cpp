/*
 * Takes a dying element off the localizer's list, if a localizer exists.
 */
#include "text/ILocalized.h"

#include "text/Localizer.h"

namespace pellix {

ILocalized::~ILocalized() {
    if (Localizer* localizer = Localizer::I()) localizer->UnregisterLocalized(this);
}

}  // namespace pellix
