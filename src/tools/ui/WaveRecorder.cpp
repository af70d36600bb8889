/*
 * Runs wave recording and playback through the Engine callbacks and keeps its state in the
 * captions it shows. The record and play buttons toggle between start and stop texts, and
 * isRecording and isPlaying read those captions back. While one run goes, the other button and the
 * sound switches are disabled. statusTick must be called for each engine tick. It counts recorded
 * time up in 256 ms steps and stops at the limit, or counts playback time down while the state
 * label reads "PlayBack".
 */
#include "tools/ui/WaveRecorder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/ControlFactory.h"

namespace {
const QString kStartRecording = QStringLiteral("Start Wave Recording");
const QString kStopRecording = QStringLiteral("Stop Wave Recording");
const QString kStartPlayback = QStringLiteral("PlayBack Wave File");
const QString kStopPlayback = QStringLiteral("Stop PlayBack");
}  // namespace

QString WaveRecorder::timeText(int totalSeconds) {
    // Negative times show as zero and hours are not wrapped: 3725 s gives 01:02:05 and 360000 s
    // gives 100:00:00.
    const int s = qMax(0, totalSeconds);
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar(u'0'))
        .arg(s / 60 % 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

WaveRecorder::WaveRecorder(Controls controls, Engine engine, QString waveFolder,
                           std::function<void()> focusTyping, QWidget* dialogParent)
    : QObject(dialogParent),
      controls_(std::move(controls)),
      engine_(std::move(engine)),
      folder_(std::move(waveFolder)),
      focusTyping_(std::move(focusTyping)),
      dialogParent_(dialogParent) {
    connect(controls_.record, &QPushButton::clicked, this, [this] {
        if (isRecording()) {
            stopRecording();
            return;
        }
        // The overwrite question is asked below, about the file actually written.
        const QString chosen = QFileDialog::getSaveFileName(
            dialogParent_, QStringLiteral("Wave Recorder."), folder_,
            QStringLiteral("Recording Files (*.wav)"), nullptr, QFileDialog::DontConfirmOverwrite);
        if (!chosen.isEmpty()) {
            startRecording(chosen);
        }
    });
    connect(controls_.play, &QPushButton::clicked, this, [this] {
        if (isPlaying()) {
            stopPlayback();
            return;
        }
        const QString path = QFileDialog::getOpenFileName(
            dialogParent_, QStringLiteral("Wave PlayBack."), folder_,
            QStringLiteral("PlayBack Files (*.wav)"));
        if (!path.isEmpty()) {
            startPlayback(path);
        }
    });
    // Enter in the limit box only sends the keyboard back to typing; the limit itself is read on
    // each tick.
    connect(controls_.limit, &QLineEdit::returnPressed, this, [this] { focusTyping_(); });
}

bool WaveRecorder::isRecording() const { return controls_.record->text() == kStopRecording; }
bool WaveRecorder::isPlaying() const { return controls_.play->text() == kStopPlayback; }

void WaveRecorder::setState(const QString& text) { ControlFactory::setCaption(controls_.state, text); }

bool WaveRecorder::startRecording(const QString& chosenName) {
    // Only the name is taken: the file goes to the Wave folder, after the mode.
    const QString path = QDir(folder_).filePath(engine_.modeText() + QStringLiteral(" - ") +
                                                QFileInfo(chosenName).fileName());
    // Declining the question returns before any engine call, so nothing is started or changed.
    if (QFileInfo::exists(path) &&
        QMessageBox::question(dialogParent_, QStringLiteral("Wave Recorder."),
                              QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                  .arg(QFileInfo(path).fileName())) != QMessageBox::Yes) {
        return false;
    }
    // The file is named before the engine starts. Wave mode 4 records the output and 2 the input,
    // both with transmitDevice false.
    engine_.setRecordFile(path);
    engine_.startTest(false, controls_.sourceTx->isChecked() ? 4 : 2);
    engine_.restoreFrequencies();
    ControlFactory::setCaption(controls_.record, kStopRecording);
    // The sound switches and Play stay disabled for the whole recording, so a playback cannot
    // start over it.
    for (QWidget* w : controls_.soundSwitches) {
        w->setEnabled(false);
    }
    controls_.play->setEnabled(false);
    recordedMs_ = 0;
    ControlFactory::setCaption(controls_.time, timeText(0));
    setState(QStringLiteral("Recording"));
    focusTyping_();
    return true;
}

void WaveRecorder::stopRecording() {
    engine_.stopSoundcard();
    ControlFactory::setCaption(controls_.record, kStartRecording);
    for (QWidget* w : controls_.soundSwitches) {
        w->setEnabled(true);
    }
    controls_.play->setEnabled(true);
    setState(QString());
    focusTyping_();
}

void WaveRecorder::recordingTick() {
    // The time is the sound recorded: a status tick comes with every 0.256 s of it, however
    // fast or slow the sound arrives.
    recordedMs_ += kTickMs;
    // After 235 ticks recordedMs_ is 60160, so seconds is 60; with a limit of "1" the recording
    // stops at that tick. An empty or non-numeric limit reads as 0, which means no limit.
    const int seconds = int(recordedMs_ / 1000);
    ControlFactory::setCaption(controls_.time, timeText(seconds));
    // At or past the limit: a limit lowered below the time already recorded stops at once.
    const int limitMinutes = controls_.limit->text().trimmed().toInt();
    if (limitMinutes > 0 && seconds >= limitMinutes * 60) {
        stopRecording();
    }
}

void WaveRecorder::startPlayback(const QString& path) {
    engine_.setPlaybackFile(path);
    remaining_ = engine_.playbackLength();
    // int() drops the fraction: a 12.9 s file first shows 00:00:12, while later ticks round.
    ControlFactory::setCaption(controls_.time, timeText(int(remaining_)));
    // The state and the remaining time are set before startTest, so a tick after the start already
    // finds the playback state.
    setState(QStringLiteral("PlayBack"));
    engine_.startTest(true, 1);
    controls_.record->setEnabled(false);
    for (QWidget* w : controls_.soundSwitches) {
        w->setEnabled(false);
    }
    ControlFactory::setCaption(controls_.play, kStopPlayback);
    focusTyping_();
}

void WaveRecorder::stopPlayback() {
    engine_.stopSoundcard();
    controls_.record->setEnabled(true);
    for (QWidget* w : controls_.soundSwitches) {
        w->setEnabled(true);
    }
    ControlFactory::setCaption(controls_.play, kStartPlayback);
    setState(QString());
    focusTyping_();
}

void WaveRecorder::statusTick() {
    if (isRecording()) {
        recordingTick();
        return;
    }
    // Playback is recognised by the state label, not by the play button's caption.
    if (controls_.state->text() != QStringLiteral("PlayBack")) {
        return;
    }
    // Each tick removes 0.256 s. Once remaining_ is below zero the label keeps its last value, and
    // playback is not stopped from here.
    remaining_ -= kTickMs / 1000.0;
    if (remaining_ >= 0) {
        ControlFactory::setCaption(controls_.time, timeText(qRound(remaining_)));
    }
}
