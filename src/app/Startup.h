#pragma once

#include <functional>

class LogOn;

// The program's first window: the log-on window. Its Enter opens the main window, which
// loads (Start_Ini, first-time Settings) and shows. Closing the main window ends the run:
// `endRun`, when given, is called once the main window is gone, whatever else is still open.
LogOn* openLogOn(std::function<void()> endRun = {});
