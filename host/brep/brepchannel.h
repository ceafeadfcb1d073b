// Helper processes of host/brep and the sockets to them: a helper is a fork of this process that
// runs one function on its end of a socket pair and never returns.
#pragma once
#include <sys/types.h>
#include <chrono>
#include <cstddef>
#include <functional>
#include "rx/hostresult.h"

namespace hostbrep {

// Forks a helper running `serve` on its end (which must end the process); answers its pid and
// this process's end in `fd`, or -1 when no helper could be started.
pid_t startHelper(const std::function<void(int fd)>& serve, int& fd);
// True in a helper: it runs on one thread, and must not talk to its parent's helpers.
bool runningApart();
// Waits for the helper to end, stopping it first with `stop`; answers its wait status, -1 if none.
int endHelper(pid_t pid, bool stop);
// Whole sends and receives: eFileAccessErr with the system's reason, or saying that the other end
// has gone.
HostResult sendAll(int fd, const void* data, std::size_t size);
HostResult receiveAll(int fd, void* data, std::size_t size);
// Waits until `fd` has something to receive or is closed; false at the deadline.
bool awaitReadable(int fd, std::chrono::steady_clock::time_point deadline);

} // namespace hostbrep
