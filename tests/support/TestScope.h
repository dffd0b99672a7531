#pragma once
// Each test starts from what the test program set up, whatever an earlier
// test did: the test program's listener runs these around every test.
//
// At the start the program's window-class registry is saved; at the end a
// modal waiter still armed (OnModal whose window never opened) fails the
// running test and is disarmed, and the registry is put back, so that a
// stand-in registered by a test ends with it.
void BeginTestScope();
void EndTestScope();
// Adds the listener that runs them to the program's listeners, ahead of the
// result printer (so a failure at the end shows in the test's own result).
void InstallTestScope();
