#pragma once
// Ends this process just before its Nth call that renames or removes a file or folder (rename,
// renameat, renameat2, unlink, unlinkat, rmdir), as a kill at that moment would: the calls of
// this test program are caught on their way to the C library.
namespace XInstallTests {

// From now on, counts those calls and ends the process with status 9 before the Nth; 0
// stops counting.
void EndBeforeCall(int n);
// The calls counted since EndBeforeCall.
int CallsCounted();

} // namespace XInstallTests
