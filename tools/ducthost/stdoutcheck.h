// Standard output checked as it is written and where the program ends: output that did not reach
// it (a full device, a closed descriptor, a closed pipe) is never reported as success.
#pragma once

// Sends what the program writes to standard output (through iostreams or stdio) through one
// stream that keeps the system's reason for the first write that failed. A descriptor closed
// from the start is held by /dev/null, so that no file the program opens takes its place, and
// every write to it fails. Called once, first thing.
void watchStandardOutput();
// The exit status to return: `status`, or 1 when standard output lost something (flushed and
// closed here), with the system's reason in one line on standard error; a closed pipe ends
// quietly, as readers such as head expect.
int checkedExitStatus(int status);
