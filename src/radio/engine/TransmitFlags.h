#pragma once

#include <atomic>

// The two flags the window polls between status ticks (the end of a transmission is polled
// every millisecond). Set by the window's thread when a transmission is requested, cleared
// by the engine's thread once it has completely ended (sound played out and PTT released).
struct TransmitFlags {
    std::atomic<bool> transmitting{false};
    std::atomic<bool> pttKeyed{false};
};
