#pragma once
// A fresh input layer on an empty engine, driven through RawInput the way the application
// drives it: raw writes for a frame, then the frame.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/RawInput.h"
#include "engine/Time.h"
#include "input/InputReport.h"
#include "input/InputSetup.h"
#include "input/InputWatcher.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"
#include "support/TestSupport.h"

namespace pellix::test {

class InputRig : public ::testing::Test {
protected:
    // The long side is 1000 pixels, so fractions of L read as thousandths.
    static constexpr int kWidth = 1000, kHeight = 600;
    static constexpr float kStep = 1.0f / 64.0f;  // exact in binary: repeat times land cleanly

    void SetUp() override {
        ResetEngine();
        Time::fixedStep = kStep;
        RawInput::Get().Reset();
        RawInput::Get().SetWindowSize(kWidth, kHeight);
        InputWatcher::Reset();
        InputReport::Reset();
        KaInput::disabled = false;
        CreateInputObject();
        in().BeginFrame();
    }
    void TearDown() override {
        Engine::Reset();
        RawInput::Get().Reset();
    }

    static RawInput& in() { return RawInput::Get(); }
    static KaInput& ka() { return *KaInput::I(); }

    // Runs the frame the raw writes so far belong to, then opens the next one.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Engine::RunFrame(kStep);
            in().BeginFrame();
        }
    }
};

}  // namespace pellix::test
