#pragma once

#include <QString>

class QWidget;

// Captures `window` (frame included where the platform allows) to Captures/ as raw callsign +
// "-Screen.jpg" at JPEG quality 80, replacing an earlier capture of the same station. Returns the
// file written, or an empty text when it could not be written.
QString captureWindow(QWidget* window, const QString& capturesFolder, const QString& rawCallsign);
