#pragma once

#include <QString>
#include <QStringList>

// Names and arguments for the capture file and the external programs. Callsigns come from
// received text: they never lead a file name out of its folder, and they reach a program as
// one argument, never through a shell.
namespace Launchers {

// raw callsign + "-Screen.jpg", with path separators, dots at the start and control
// characters taken out of the callsign.
QString captureFileName(const QString& rawCallsign);
// Rostam's one argument: raw callsign, ",", characters 11-16 of the locator box.
QStringList rostamArguments(const QString& rawCallsign, const QString& locatorBox);
// MultiRX's one argument: receive device, ";", the palette in use.
QStringList multiRxArguments(int soundcardRx, const QString& colorFile);

}  // namespace Launchers
