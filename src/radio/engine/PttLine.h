#pragma once

#include <QString>

#include <memory>

class QSerialPort;

// The transmitter's PTT on a serial port's RTS and/or DTR line. The port is opened with both
// lines driven inactive at once, keyed only through setKeyed(true), and released whenever the
// object closes or is destroyed. Open ports are also registered with a process-wide guard
// that drops their lines on SIGINT/SIGTERM and at exit, so a killed program leaves no
// transmitter keyed.
class PttLine {
public:
    enum Line { None = 0, Rts = 1, Dtr = 2, RtsAndDtr = 3 };

    PttLine();
    ~PttLine();
    PttLine(const PttLine&) = delete;
    PttLine& operator=(const PttLine&) = delete;

    // Opens the serial device for the given line (0 none: no port is opened at all).
    // On failure nothing is open and error holds a message naming the device. A port already
    // open on the same device stays open and keeps its keyed state: the same device and line
    // again change nothing, another line takes over at once.
    bool open(const QString& device, int line, QString* error);
    void close();
    bool isOpen() const;

    // Keys or releases the chosen line(s). Returns false with a message when the device
    // refused to change its lines (the wanted state is still remembered as keyed()).
    bool setKeyed(bool keyed, QString* error = nullptr);
    bool keyed() const { return keyed_; }
    int line() const { return line_; }
    QString device() const { return device_; }
    // Whether the lines really follow: false on devices without modem control (pseudo
    // terminals), which refuse to set RTS/DTR.
    bool linesFollow() const { return linesFollow_; }

    // Installs the SIGINT/SIGTERM/SIGHUP handlers and the exit hook (once per process). After
    // dropping the lines the handler asks the application to quit; a second signal ends
    // the process at once.
    static void installTerminationGuard();
    // Drops the lines of every open PTT port (async-signal-safe).
    static void releaseAllLines();

private:
    std::unique_ptr<QSerialPort> port_;
    QString device_;
    int line_ = None;
    bool keyed_ = false;
    bool linesFollow_ = true;
    bool driveLines(bool active, QString* error);
};
