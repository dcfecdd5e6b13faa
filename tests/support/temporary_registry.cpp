/*
 * Points the current user's hive at the fixture's own folder before each test and, afterwards,
 * takes away any save hook the test set along with that folder.
 */
#include "tests/support/temporary_registry.h"

#include "host/registry.h"

namespace testing_support {

void TemporaryRegistryTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, dir_.path());
}

void TemporaryRegistryTest::TearDown() {
    host::Registry::SetSaveHook({});
    host::Registry::SetHiveFolder(host::RegistryHive::CurrentUser, QString());
}

QString TemporaryRegistryTest::HiveFile() const {
    return host::Registry::HiveFileName(host::RegistryHive::CurrentUser);
}

} // namespace testing_support
