#pragma once

#include <QString>
#include <QStringList>

// Serial port numbers 1-8 as the operator knows them ("COM1".."COM8") mapped onto the
// machine's serial devices. The devices found are ordered plug-in adapters first
// (/dev/ttyUSB*, then /dev/ttyACM*), then every other serial device (/dev/ttyS* ...), each
// group by name with numbers compared as numbers; COM n is the n-th of that list. When fewer
// devices are found, COM n falls back to /dev/ttyS(n-1). Empty for n < 1. The environment
// variable MORVIK_SERIAL_PORTS (device paths separated by ":") numbers its devices first:
// COM n is its n-th path when it names that many.
QString serialDeviceForComPort(int n);

// The same ordering applied to a given list of device paths (used by the above).
QStringList orderSerialDevices(QStringList locations);
