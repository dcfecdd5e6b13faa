#pragma once
// An object's stored published properties in the registry store, under a key of the current
// user's hive ("Software\Maker\Program\", backslash at the end):
// - a string value per simple property (its text; floats with "."), defaults included;
// - a subkey per object property whose object exists, holding that object the same way;
// - for a collection, a subkey "Item0", "Item1", ... per item.
// Loading sets each value that names a property and ignores the others; integers are
// taken as decimal text and floats are read with "." or ",". Collection items load in the
// numeric order of their "Item" suffix and are added to the items already there.
#include "host/object.h"
#include "host/registry.h"

namespace XCore {

// False when the key cannot be opened (or any other failure).
bool LoadPropertiesFromRegistry(host::Object* obj, const QString& key,
                                host::RegistryHive hive = host::RegistryHive::CurrentUser);
// False when a key cannot be made or the store cannot be saved.
bool SavePropertiesToRegistry(host::Object* obj, const QString& key,
                              host::RegistryHive hive = host::RegistryHive::CurrentUser);

} // namespace XCore
