#pragma once
// The registry store's data: a tree of keys holding typed values, and its text file.
//
// File grammar (UTF-8, one record a line, LF or CR LF):
//   first line   CorvelloRegistry 1
//   key line     [ "name" "name" ... ]          the full path of a key from the hive's root
//   value line   "name" = type:data             a value of the key named last
// Names and string data are quoted; inside quotes \\ \" \n \r \t and \uXXXX stand for
// themselves. Types: string ("text"), integer (signed 32-bit decimal), boolean (true,
// false), float, date, time, datetime (decimal numbers with "."; dates and times count days
// since 1899-12-30), binary (hex digits, two per byte). Blank lines and lines beginning with
// ";" are ignored. Every key is written, empty ones too; parents come before children.
//
// Names compare with the letters A-Z folded and keep the case they were written with.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>

namespace host {

enum class RegistryValueType { String, Integer, Boolean, Float, Date, Time, DateTime, Binary };

struct RegistryValue {
    QString name;
    RegistryValueType type = RegistryValueType::String;
    QString text;       // String
    qint32 integer = 0; // Integer, Boolean (0 or 1)
    double number = 0;  // Float, Date, Time, DateTime
    QByteArray bytes;   // Binary
};

// A name with the letters a-z made upper-case: the key under which names are kept and sorted.
QString RegistryNameKey(const QString& name);

struct RegistryKeyNode {
    QString name;
    QMap<QString, RegistryValue> values;                     // by RegistryNameKey
    QMap<QString, std::shared_ptr<RegistryKeyNode>> subkeys; // by RegistryNameKey

    RegistryKeyNode* Find(const QString& name) const;
    // The subkey of that name, made when missing.
    RegistryKeyNode* FindOrAdd(const QString& name);
    // Number of keys below this one, itself included.
    qint64 KeyCount() const;
};

// Limits of a hive file: beyond them a file is not read.
constexpr qint64 kRegistryFileLimit = 16 * 1024 * 1024;
constexpr int kRegistryDepthLimit = 128;

struct RegistryParseResult {
    bool headerOk = false; // the first line is the header
    int badLines = 0;      // lines that could not be read (skipped)
};

// Reads Text into Root (which should be empty). Lines that cannot be read are skipped and
// counted; a value line before any key line, a key deeper than the limit, or text beyond the
// size limit counts as bad. Nothing is read when the header is missing.
RegistryParseResult ParseRegistryFile(const QByteArray& text, RegistryKeyNode& root);
// The file text of the tree under Root.
QByteArray FormatRegistryFile(const RegistryKeyNode& root);

// Splits a key path at backslashes, dropping empty parts ("\A\\B\" gives A, B).
QStringList SplitRegistryPath(const QString& path);

} // namespace host
