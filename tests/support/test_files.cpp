/*
 * Reads and writes whole files through QFile; writing truncates what was there, and a short write
 * counts as a failure.
 */
#include "tests/support/test_files.h"

#include <QFile>

namespace testing_support {

QByteArray ReadWholeFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteWholeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace testing_support
