#pragma once

class LogOn;

// The program's first window: the log-on window. Its Enter opens the main window, which
// loads (Start_Ini, first-time Settings) and shows; closing the main window ends the run.
LogOn* openLogOn();
