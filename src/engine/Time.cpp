/*
 * Advances a real clock and a game clock scaled by timeScale, once per frame, and converts between
 * them.
 */
#include "engine/Time.h"

#include <limits>

namespace pellix {

double Time::RealTimeAtGameTime(double gameTime) {
    if (timeScale <= 0) return std::numeric_limits<double>::infinity();
    // With time 10, real clock 30 and scale 0.5, game time 12 falls at 30 + 2 / 0.5 = 34.
    return unscaledTime + (gameTime - time) / timeScale;
}

void Time::Advance(double realSeconds) {
    double real = fixedStep > 0 ? fixedStep : realSeconds;
    if (real < 0) real = 0;
    if (real > maximumDeltaTime && fixedStep <= 0) real = maximumDeltaTime;
    unscaledDeltaTime = static_cast<float>(real);
    deltaTime = static_cast<float>(real * timeScale);
    unscaledTime += real;
    time += deltaTime;
    ++frameCount;
}

void Time::Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = 0;
    timeScale = 1;
    frameCount = 0;
    targetFrameRate = 60;
    vSyncCount = 1;
    fixedStep = 0;
}

}  // namespace pellix
