#pragma once

#include <cstdint>

// What the meters and frequency boxes show, as the engine's thread saw it at one status tick
// (every 0.256 s of sound). It travels with the tick, so the window never reads values back
// from the engine's thread.
struct EngineStatus {
    static constexpr int kChannels = 2;

    int signalLevel[kChannels] = {0, 0};   // 0-100, the meters' squelch scale
    int channelValue[kChannels] = {0, 0};  // copy quality 0-100, the middle meter
    int rxFrequency[kChannels] = {1500, 1500};  // Hz, as the AFC holds it
    // The window's frequency setting each value follows: a frequency the window has set
    // since is newer than this one.
    uint64_t tuneGeneration[kChannels] = {0, 0};
    bool pttKeyed = false;
    // The run this snapshot was taken in: the facade numbers every start and stop, so a tick
    // still on its way from a run since stopped or replaced is recognised and dropped.
    uint64_t run = 0;
};
