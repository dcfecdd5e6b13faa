#pragma once
// How the process's allocator treats large blocks.

namespace host {

// Blocks of a megabyte or more (a picture's bytes, a decoder's coefficients) get memory of
// their own that goes back to the system when they are freed. By default the C library
// raises that threshold as large blocks are freed and then keeps them in its per-thread
// heaps, where a scan that draws pictures on many threads left hundreds of megabytes.
// Smaller blocks stay in the heaps: up to 4 MiB free at the top of each is kept for the
// next ones rather than handed back and faulted in afresh (a thumbnail's rows, a search's
// window, for picture after picture).
void ReturnLargeBlocksOnFree();

} // namespace host
