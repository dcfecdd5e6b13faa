# Writes a C++ source whose function FUNCTION returns the bytes of INPUT as a QByteArray.
#   cmake -DINPUT=file -DOUTPUT=source.cpp -DFUNCTION=Name -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.tmp"
  "#include <QByteArray>\n"
  "static const char kBytes[] = {${bytes} 0};\n"
  "QByteArray ${FUNCTION}() {\n"
  "    return QByteArray::fromRawData(kBytes, qsizetype(sizeof kBytes) - 1);\n"
  "}\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
