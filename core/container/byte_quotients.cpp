/*
 * Computes the division table once, inside a function-local static, whose initialization C++ makes
 * thread-safe.
 */
#include "core/container/byte_quotients.h"

namespace XCore {

namespace {

struct Table {
    TXByteQuotients q{};
    Table() {
        // Starting at 1 avoids dividing by zero.
        for (int i = 1; i < 256; ++i)
            for (int j = 1; j < 256; ++j)
                q[i][j] = uint8_t(i / j);
    }
};

} // namespace

const TXByteQuotients& ByteQuotients() {
    static const Table table;
    return table.q;
}

} // namespace XCore
