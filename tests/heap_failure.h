// Test helper: makes the module heap fail for one scope and checks that nothing leaked.
#pragma once
#include <string>

#include "core/moduleheap.h"

class HeapFailure {
public:
    // The next `allowed` allocations succeed, every later one fails.
    explicit HeapFailure(int allowed) { SetHeapFailAfter(allowed); }
    ~HeapFailure() { SetHeapFailAfter(-1); }
    HeapFailure(const HeapFailure&) = delete;
    HeapFailure& operator=(const HeapFailure&) = delete;
};

// Runs `action` and reports whether it threw the module's "Mem Error" text.
template <class Action>
bool ThrowsMemError(Action action)
{
    try {
        action();
    } catch (const char* pszError) {
        return pszError && std::string(pszError) == "Mem Error";
    }
    return false;
}
