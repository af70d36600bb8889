#include "radio/engine/PttLine.h"

#include <QCoreApplication>
#include <QSerialPort>
#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdlib>

namespace {
// Descriptors of open PTT ports, read by the signal handler: plain atomics, no locks.
constexpr int kSlots = 16;
std::atomic<int> openPttDescriptors[kSlots] = {};  // 0 = free slot (descriptor + 1 stored)
int signalPipe[2] = {-1, -1};

void registerDescriptor(int fd) {
    for (auto& slot : openPttDescriptors) {
        int expected = 0;
        if (slot.compare_exchange_strong(expected, fd + 1))
            return;
    }
}

void unregisterDescriptor(int fd) {
    for (auto& slot : openPttDescriptors) {
        int expected = fd + 1;
        if (slot.compare_exchange_strong(expected, 0))
            return;
    }
}

void onTerminationSignal(int signal) {
    PttLine::releaseAllLines();
    // A second signal ends the process the ordinary way.
    std::signal(signal, SIG_DFL);
    if (signalPipe[1] >= 0) {
        const char byte = char(signal);
        [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    }
}
}  // namespace

PttLine::PttLine() = default;
PttLine::~PttLine() {
    close();
}

bool PttLine::open(const QString& device, int line, QString* error) {
    const int wanted = (line >= Rts && line <= RtsAndDtr) ? line : None;
    if (port_ && wanted != None && device == device_) {
        // The port is open already: it stays open (reopening pulses the lines); another line
        // takes over the keyed state at once.
        if (wanted != line_) {
            line_ = wanted;
            driveLines(keyed_, error);
        }
        return true;
    }
    close();
    line_ = wanted;
    device_ = device;
    if (line_ == None)
        return true;
    auto port = std::make_unique<QSerialPort>(device);
    if (!port->open(QIODevice::ReadWrite)) {
        if (error)
            *error =
                QObject::tr("Cannot open the PTT port %1: %2").arg(device, port->errorString());
        device_.clear();
        line_ = None;
        return false;
    }
    port_ = std::move(port);
    // Before anything else: both lines inactive, so opening never keys the transmitter.
    linesFollow_ = true;
    QString lineError;
    driveLines(false, &lineError);
    registerDescriptor(int(port_->handle()));
    if (!linesFollow_ && error)
        *error = lineError;
    return true;
}

void PttLine::close() {
    if (!port_)
        return;
    driveLines(false, nullptr);
    keyed_ = false;
    unregisterDescriptor(int(port_->handle()));
    port_->close();
    port_.reset();
}

bool PttLine::isOpen() const {
    return port_ != nullptr;
}

bool PttLine::setKeyed(bool keyed, QString* error) {
    keyed_ = keyed && port_ != nullptr;
    if (!port_)
        return true;
    return driveLines(keyed, error);
}

bool PttLine::driveLines(bool active, QString* error) {
    // Release both lines, then set the chosen ones; an unused line stays inactive.
    bool ok = true;
    const bool rts = active && (line_ & Rts);
    const bool dtr = active && (line_ & Dtr);
    ok = port_->setRequestToSend(rts) && ok;
    ok = port_->setDataTerminalReady(dtr) && ok;
    if (!ok) {
        linesFollow_ = false;
        if (error)
            *error = QObject::tr("The PTT port %1 cannot set its RTS/DTR lines: %2")
                         .arg(device_, port_->errorString());
        port_->clearError();
    }
    return ok;
}

void PttLine::releaseAllLines() {
    const int bits = TIOCM_RTS | TIOCM_DTR;
    for (auto& slot : openPttDescriptors) {
        const int stored = slot.load();
        if (stored > 0)
            ::ioctl(stored - 1, TIOCMBIC, &bits);
    }
}

void PttLine::installTerminationGuard() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    std::atexit(&PttLine::releaseAllLines);
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
    } else if (QCoreApplication::instance()) {
        // The handler only writes a byte; the quit happens on the window's thread.
        auto* notifier =
            new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte;
            while (::read(signalPipe[0], &byte, 1) > 0) {
            }
            QCoreApplication::quit();
        });
    }
    struct sigaction action = {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);  // the terminal or session went away
}
