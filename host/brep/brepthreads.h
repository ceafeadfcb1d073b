// How many threads the modeller's work may use side by side. Under a limit of address space a
// thread cannot always start (each reserves its stack and the allocator's arena), and the
// modeller's thread pool ends the process when it cannot start one: such work runs on one thread.
#pragma once

namespace hostbrep {

// The machine's cores, fewer when the address space left would not hold that many threads, 1 in
// a helper process (brepchannel.h) or when no thread can start. Decided once.
unsigned modellerThreads();

} // namespace hostbrep
