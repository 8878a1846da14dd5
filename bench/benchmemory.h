// The process's memory for the benchmarks: working set and committed private bytes, in MB.
#pragma once
#include <windows.h>
#include <psapi.h>

namespace {

struct Memory {
    double workingSet = 0, privateBytes = 0;  // MB
};

// Committed private memory, counted region by region: Wine leaves the counter of it at 0.
double CommittedPrivateBytes() {
    double total = 0;
    MEMORY_BASIC_INFORMATION info;
    for (const char* at = nullptr; ::VirtualQuery(at, &info, sizeof info) == sizeof info;) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE) total += static_cast<double>(info.RegionSize);
        const char* next = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        if (next <= at) break;
        at = next;
    }
    return total;
}

Memory ProcessMemory() {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    Memory m;
    if (::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc)) {
        m.workingSet = pmc.WorkingSetSize / 1048576.0;
        m.privateBytes = pmc.PrivateUsage / 1048576.0;
    }
    if (m.privateBytes == 0) m.privateBytes = CommittedPrivateBytes() / 1048576.0;
    return m;
}

}  // namespace
