#include <QFile>

#include <alsa/asoundlib.h>

#include "tools/Mixer.h"

QString Mixer::levelText(int sliderValue) {
    return QString::number((65535 - sliderValue) / 6553.0, 'f', 1);
}

namespace {

class AlsaMixer : public Mixer {
public:
    explicit AlsaMixer(QString errorLog) : errorLog_(std::move(errorLog)) {}
    ~AlsaMixer() override {
        if (handle_) {
            snd_mixer_close(handle_);
        }
    }

    bool open(const QString& device, QString* error) override {
        if (handle_) {
            snd_mixer_close(handle_);
            handle_ = nullptr;
        }
        lines_ = {};
        elements_ = {};
        const QByteArray name = device.toLocal8Bit();
        int rc = snd_mixer_open(&handle_, 0);
        if (rc >= 0) {
            rc = snd_mixer_attach(handle_, name.constData());
        }
        if (rc >= 0) {
            rc = snd_mixer_selem_register(handle_, nullptr, nullptr);
        }
        if (rc >= 0) {
            rc = snd_mixer_load(handle_);
        }
        if (rc < 0) {
            if (error) {
                *error = QStringLiteral("Unable to open mixer.");
            }
            if (handle_) {
                snd_mixer_close(handle_);
                handle_ = nullptr;
            }
            return false;
        }
        readLines();
        return true;
    }

    const std::array<Line, 2>& lines() const override { return lines_; }

    void setVolume(int line, int volume) override {
        if (line < 0 || line > 1 || !elements_[line] || !lines_[line].hasVolume ||
            lines_[line].channels != 2) {
            return;
        }
        long min = 0, max = 0;
        snd_mixer_selem_get_playback_volume_range(elements_[line], &min, &max);
        const long value = min + (max - min) * qBound(0, volume, 65535) / 65535;
        snd_mixer_selem_set_playback_volume_all(elements_[line], value);
        lines_[line].volume = qBound(0, volume, 65535);
    }

    void setMute(int line, bool mute) override {
        if (line < 0 || line > 1 || !elements_[line] || !lines_[line].hasMute) {
            return;
        }
        snd_mixer_selem_set_playback_switch_all(elements_[line], mute ? 0 : 1);
        lines_[line].mute = mute;
    }

private:
    void logError(int rc, int step) {
        QFile log(errorLog_);
        if (log.open(QIODevice::Append)) {
            log.write(QStringLiteral("Error %1 (%2) in procedure GetControlID of Module Mixer in "
                                     "line number %3\r\n")
                          .arg(rc)
                          .arg(QString::fromLocal8Bit(snd_strerror(rc)))
                          .arg(step)
                          .toLocal8Bit());
        }
    }

    void readLine(int index, snd_mixer_elem_t* element) {
        Line& line = lines_[index];
        elements_[index] = element;
        line.present = true;
        line.name = QString::fromLocal8Bit(snd_mixer_selem_get_name(element));
        line.channels = snd_mixer_selem_is_playback_mono(element) ? 1 : 2;
        line.hasVolume = snd_mixer_selem_has_playback_volume(element);
        line.hasMute = snd_mixer_selem_has_playback_switch(element);
        if (line.hasVolume) {
            long min = 0, max = 0, value = 0;
            snd_mixer_selem_get_playback_volume_range(element, &min, &max);
            const int rc = snd_mixer_selem_get_playback_volume(element, SND_MIXER_SCHN_FRONT_LEFT, &value);
            if (rc < 0) {
                logError(rc, 3);
            } else if (max > min) {
                line.volume = int((value - min) * 65535 / (max - min));
            }
        }
        if (line.hasMute) {
            int on = 1;
            const int rc = snd_mixer_selem_get_playback_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &on);
            if (rc < 0) {
                logError(rc, 4);
            }
            line.mute = on == 0;
        }
    }

    void readLines() {
        snd_mixer_elem_t* master = nullptr;
        snd_mixer_elem_t* wave = nullptr;
        for (snd_mixer_elem_t* e = snd_mixer_first_elem(handle_); e; e = snd_mixer_elem_next(e)) {
            if (!snd_mixer_selem_is_active(e) || !snd_mixer_selem_has_playback_volume(e)) {
                continue;
            }
            const QString name = QString::fromLocal8Bit(snd_mixer_selem_get_name(e));
            if (!master && (name == u"Master" || name == u"Speaker")) {
                master = e;
            } else if (!wave && (name == u"PCM" || name.contains(QStringLiteral("Wav")))) {
                wave = e;
            }
        }
        if (master) {
            readLine(0, master);
        }
        if (wave) {
            readLine(1, wave);
        }
    }

    QString errorLog_;
    snd_mixer_t* handle_ = nullptr;
    std::array<Line, 2> lines_{};
    std::array<snd_mixer_elem_t*, 2> elements_{};
};

}  // namespace

std::unique_ptr<Mixer> makeAlsaMixer(const QString& errorLog) {
    return std::make_unique<AlsaMixer>(errorLog);
}

QString alsaMixerDeviceFor(const QString& soundDeviceDescription) {
    if (soundDeviceDescription.isEmpty()) {
        return QStringLiteral("default");
    }
    int card = -1;
    while (snd_card_next(&card) == 0 && card >= 0) {
        char* name = nullptr;
        if (snd_card_get_name(card, &name) == 0 && name) {
            const QString cardName = QString::fromLocal8Bit(name);
            free(name);
            if (soundDeviceDescription.contains(cardName, Qt::CaseInsensitive)) {
                return QStringLiteral("hw:%1").arg(card);
            }
        }
    }
    return QStringLiteral("default");
}
