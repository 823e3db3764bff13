#pragma once
// Anything on screen that must be redrawn when the language changes. Elements register with the
// localizer while they are visible; one that is destroyed while still registered takes itself off
// the list, so the localizer never calls into a dead element.
namespace pellix {

class ILocalized {
public:
    virtual ~ILocalized();
    virtual void Refresh() = 0;
};

}  // namespace pellix
