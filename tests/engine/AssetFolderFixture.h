#pragma once
// A fresh, empty asset folder for tests that read assets: the engine reset and the resource
// caches emptied before and after each test.
#include <gtest/gtest.h>

#include "engine/Resources.h"
#include "support/TestSupport.h"

namespace pellix::test {

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEngine();
        Resources::ClearCaches();
        Resources::SetAssetRoot(dir.path());
    }
    void TearDown() override {
        Resources::ClearCaches();
        ResetEngine();
    }
    TempDir dir;
};

}  // namespace pellix::test
