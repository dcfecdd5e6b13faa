#pragma once
// The current user's registry hive in a temporary folder for the lifetime of a test.
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testing_support {

class TemporaryRegistryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The hive's file and the folder that holds it.
    QString HiveFile() const;
    QString HiveFolder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

} // namespace testing_support
