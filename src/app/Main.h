#pragma once

#include <QWidget>

#include <array>

#include "core/Session.h"

class AutoPage;
class BandLists;
class Iotafrm;
class NetButtons;
class AutoCqController;
class MacroButtonBar;
class MacroContext;
class MacroController;
class WaterfallView;
class Clock;
class MapTab;
class MixerControls;
class Palform;
class ToolsPage;
class WaveRecorder;
class DisplayPanel;
class OperatingController;
class QLabel;
class QMessageBox;
class QPushButton;
class QTabWidget;
class QTimer;
class QsoDesk;
class QsoInProgress;
class QsoPanel;
class RxMonitorPanel;
class SMeterX;
class Settings;
class TransmitPanel;
class TrxWindowPanel;
class WinPSKX;

// The main operating window. It composes the panels (TRX Window, RX Monitor, transmit area,
// display controls, the lower tab strip with the QSO panel) around the modem engine, runs
// the start-up sequence and the shut-down steps. Every control carries its own object name;
// the behaviour code gets the controls as typed pointers from the panels that build them.
class Main : public QWidget {
    Q_OBJECT
public:
    explicit Main(QWidget* parent = nullptr);
    ~Main() override;

    // The window's load: log-on callsign from LastCall, range labels, title, Start_Ini, and
    // the Settings dialog (modal) for an operator who never saved settings.
    void load();
    // Folders, engine set-up, band list, settings into the Settings dialog, logbook count.
    // Every step runs even when an earlier one failed.
    void Start_Ini();
    // Enter in the Settings callsign box: the whole program switches to that operator.
    void switchOperator(const QString& callsign);
    // The active channel's frame caption is bold (channel 1 "TRX Window", 2 "RX Monitor").
    void showActiveChannel();
    // Heights of the "TRX Window" frame and of its receive pane, in twips.
    void setTrxWindowHeights(int frameTwips, int paneTwips);

    Session& session() { return session_; }
    Settings* settings() const { return settings_; }
    WinPSKX* engine() const { return engine_; }
    BandLists* bandLists() const { return bandLists_; }
    // Transmit and receive control, the keyboard, display controls, frequencies and bands,
    // and the hooks the QSO panel, the macros and logging connect to.
    OperatingController* operating() const { return operating_; }

    TrxWindowPanel* trxWindow() const { return trxWindow_; }
    RxMonitorPanel* rxMonitor() const { return rxMonitor_; }
    TransmitPanel* transmitArea() const { return transmit_; }
    DisplayPanel* displayControls() const { return display_; }
    QsoPanel* qsoPanel() const { return qso_; }
    AutoPage* autoPage() const { return autoPage_; }
    QTabWidget* lowerTabs() const { return lowerTabs_; }
    SMeterX* middleMeter() const { return middleMeter_; }
    QLabel* logCount() const { return logCount_; }
    QTimer* timer1() const { return timer1_; }
    QTimer* timer2() const { return timer2_; }
    QTimer* timer6() const { return timer6_; }

    // The contact in progress of a receive channel (1 "TRX Window", 2 "RX Monitor"), and the
    // QSO panel, RX Monitor boxes, look-ups and logging around them.
    QsoInProgress& qso(int channel) const { return *qsoValues_[channel == 2 ? 1 : 0]; }
    QsoDesk* qsoDesk() const { return qsoDesk_; }

    // Path of the operator's logbook below LogData.
    QString logbookPath() const;
    // Opens the logbook (creating it when missing) and shows its record count.
    void showLogbookCount();
    // A malformed band file line: the operator is told once, without blocking; the same
    // error found again by a later start-up step is not repeated.
    void reportBandListError(const QString& error);

    static constexpr int kWidthTwips = 12000;
    static constexpr int kHeightTwips = 8600;

signals:
    // Start_Ini has run (at start-up and after an operator switch).
    void startIniDone();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildLayout();
    void shutDown();
    // A missing sound device, a port that cannot be opened or an unreadable file: the box does
    // not block, so receiving and typing go on.
    void showEngineMessage(const QString& message);
    // A warning box that does not block; the keyboard goes back to typing when it closes.
    QMessageBox* nonBlockingBox(const QString& objectName);
    void buildOperating();
    // The Settings dialog, modal; the keyboard goes back to the typing box afterwards.
    void openSettings();
    // The "IOTA list" window; closing it returns the keys to the typing box.
    void openIotaList();
public:
    void focusTyping();

private:
    // The Tools and Map tabs and what their buttons start.
    void buildTools();
    // The macro buttons, the macros of the logged-on operator (again after a switch), Auto CQ.
    void buildMacroBar();
    void startMacros();
    void buildAutoCq();
    void buildMapTab();
    void setUpMixer();
    void startProgram(const QString& program, const QStringList& arguments);
    // The PTT port and line of the station profile to the engine.
    void applyPtt();

    Session session_;
    WinPSKX* engine_;
    Settings* settings_;
    BandLists* bandLists_;
    TrxWindowPanel* trxWindow_;
    RxMonitorPanel* rxMonitor_;
    TransmitPanel* transmit_;
    DisplayPanel* display_;
    QsoPanel* qso_;
    AutoPage* autoPage_;
    QTabWidget* lowerTabs_;
    SMeterX* middleMeter_;
    QLabel* logCount_;
    QPushButton* editBand_;
    QPushButton* saveTrx_;
    QPushButton* settingsButton_;
    QPushButton* iotaButton_;
    QTimer* timer1_;
    QTimer* timer2_;
    QTimer* timer6_;
    OperatingController* operating_ = nullptr;
    std::array<QsoInProgress*, 2> qsoValues_{};
    QsoDesk* qsoDesk_ = nullptr;
    QMessageBox* engineMessage_ = nullptr;
    QMessageBox* bandListMessage_ = nullptr;
    QString bandListErrorShown_;
    Iotafrm* iotaList_ = nullptr;
    NetButtons* netButtons_ = nullptr;
    MacroButtonBar* macroBar_ = nullptr;
    MacroContext* macroContext_ = nullptr;
    MacroController* macros_ = nullptr;
    AutoCqController* autoCq_ = nullptr;
    WaterfallView* waterfall_ = nullptr;
    ToolsPage* tools_ = nullptr;
    MapTab* mapTab_ = nullptr;
    Palform* palform_ = nullptr;
    Clock* clock_ = nullptr;
    MixerControls* mixer_ = nullptr;
    WaveRecorder* wave_ = nullptr;
    bool shutDownDone_ = false;
};
