#include "radio/engine/SoundDevices.h"

#include <QCoreApplication>
#include <QMediaDevices>

namespace SoundDevices {

namespace {
QAudioDevice deviceAt(const QList<QAudioDevice>& devices, const QAudioDevice& fallback, int index) {
    if (index < 0)
        return fallback.isNull() && !devices.isEmpty() ? devices.front() : fallback;
    return index < devices.size() ? devices.at(index) : QAudioDevice();
}

QString tr(const char* text) {
    return QCoreApplication::translate("SoundDevices", text);
}
}  // namespace

Choice input(int index, bool noneIsFine) {
    const QList<QAudioDevice> inputs = QMediaDevices::audioInputs();
    Choice choice{deviceAt(inputs, QMediaDevices::defaultAudioInput(), index), {}};
    if (choice.device.isNull() && !(noneIsFine && inputs.isEmpty()))
        choice.error = index >= 0 && index >= inputs.size()
                           ? tr("Sound input device %1 is not present (%2 found): "
                                "receiving runs on silence")
                                 .arg(index)
                                 .arg(inputs.size())
                           : tr("No sound input device: receiving runs on silence");
    return choice;
}

Choice output(int index) {
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    Choice choice{deviceAt(outputs, QMediaDevices::defaultAudioOutput(), index), {}};
    if (choice.device.isNull())
        choice.error = index >= 0 && index >= outputs.size()
                           ? tr("Sound output device %1 is not present (%2 found): "
                                "nothing can be transmitted or played")
                                 .arg(index)
                                 .arg(outputs.size())
                           : tr("No sound output device: nothing can be transmitted or played");
    return choice;
}

}  // namespace SoundDevices
