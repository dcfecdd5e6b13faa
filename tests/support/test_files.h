#pragma once
// Whole files read and written by the tests.
#include <QByteArray>
#include <QString>

namespace testing_support {

// The bytes of Path; empty when it cannot be read.
QByteArray ReadWholeFile(const QString& path);
// Writes Data as the whole of Path; False when it could not be written whole.
bool WriteWholeFile(const QString& path, const QByteArray& data);

} // namespace testing_support
