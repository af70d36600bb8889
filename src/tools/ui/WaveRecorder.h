#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Wave recording and playback through the engine, driven from the two wave buttons: the
// time label counts a recording up (stopping at the limit) and a playback down, both by the
// engine's status ticks, so the times follow the sound itself.
class WaveRecorder : public QObject {
    Q_OBJECT
public:
    // The engine operations a wave run uses.
    struct Engine {
        std::function<void()> stopSoundcard;
        std::function<void(bool transmitDevice, int waveMode)> startTest;  // 1 play, 2/4 record
        std::function<void(const QString&)> setRecordFile;
        std::function<void(const QString&)> setPlaybackFile;
        std::function<double()> playbackLength;  // seconds
        std::function<void()> restoreFrequencies;  // the stored receive frequencies
        std::function<QString()> modeText;         // the PSK mode list's text, "BPSK"
    };
    struct Controls {
        QPushButton* record;  // Command12
        QPushButton* play;    // Command13
        QList<QWidget*> soundSwitches;  // SwitchButton1, SwitchButton2
        QRadioButton* sourceTx;  // "Audio output (TX)"; otherwise the input is recorded
        QLineEdit* limit;   // Text8
        QLabel* time;       // Label9
        QLabel* state;      // Label11
    };

    // The recorder belongs to `dialogParent`.
    WaveRecorder(Controls controls, Engine engine, QString waveFolder,
                 std::function<void()> focusTyping, QWidget* dialogParent);

    static QString timeText(int totalSeconds);

    bool isRecording() const;
    bool isPlaying() const;
    // With the file already chosen (a name inside the Wave folder); false when the operator
    // declined to replace an existing file.
    bool startRecording(const QString& chosenName);
    void stopRecording();
    void startPlayback(const QString& path);
    void stopPlayback();
    void statusTick();  // every engine status tick (0.256 s of sound)

private:
    static constexpr int kTickMs = 256;

    void recordingTick();
    void setState(const QString& text);

    Controls controls_;
    Engine engine_;
    QString folder_;
    std::function<void()> focusTyping_;
    QWidget* dialogParent_;
    qint64 recordedMs_ = 0;  // sound recorded
    double remaining_ = 0;   // seconds of playback left
};
