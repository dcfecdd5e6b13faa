#pragma once
// How the process's allocator treats large blocks.

namespace host {

// Blocks of a megabyte or more (a picture's bytes, a decoder's coefficients) get memory of
// their own that goes back to the system when they are freed. By default the C library
// raises that threshold as large blocks are freed and then keeps them in its per-thread
// heaps, where a scan that draws pictures on many threads left hundreds of megabytes.
void ReturnLargeBlocksOnFree();

} // namespace host
