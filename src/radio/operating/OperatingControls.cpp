#include "radio/operating/OperatingControls.h"

#include <utility>

const char* OperatingControls::firstMissing() const {
    const std::pair<const void*, const char*> members[] = {
        {window, "window"},
        {engine, "engine"},
        {engineDisplay, "engineDisplay"},
        {frame1, "frame1"},
        {frame2, "frame2"},
        {pane1, "pane1"},
        {pane2, "pane2"},
        {meter1, "meter1"},
        {meter2, "meter2"},
        {middleMeter, "middleMeter"},
        {saveText, "saveText"},
        {textCheck, "textCheck"},
        {imdValue, "imdValue"},
        {clearTrx, "clearTrx"},
        {transmitPane, "transmitPane"},
        {sendtext, "sendtext"},
        {clearSendtext, "clearSendtext"},
        {start, "start"},
        {stop, "stop"},
        {abort, "abort"},
        {txFrequency, "txFrequency"},
        {split, "split"},
        {pskMode, "pskMode"},
        {soundCard, "soundCard"},
        {testMode, "testMode"},
        {displayStyles, "displayStyles"},
        {optionSpectrum, "optionSpectrum"},
        {optionHoverMonitor, "optionHoverMonitor"},
        {rangeLow, "rangeLow"},
        {rangeHigh, "rangeHigh"},
        {minLabel, "minLabel"},
        {maxLabel, "maxLabel"},
        {callsign, "callsign"},
        {dxccLabel, "dxccLabel"},
        {rstSent, "rstSent"},
        {rstReceived, "rstReceived"},
        {serialReceived, "serialReceived"},
        {locator, "locator"},
        {bandCombo, "bandCombo"},
        {qsoFrequency, "qsoFrequency"},
        {bandLists, "bandLists"},
        {editBand, "editBand"},
        {saveTrx, "saveTrx"},
        {autoTextOk, "autoTextOk"},
        {autoCqOn, "autoCqOn"},
        {waveRecord, "waveRecord"},
        {wavePlayback, "wavePlayback"},
        {lowerTabs, "lowerTabs"},
        {timer1, "timer1"},
        {timer2, "timer2"},
    };
    for (const auto& [pointer, name] : members)
        if (!pointer)
            return name;
    return "";
}
