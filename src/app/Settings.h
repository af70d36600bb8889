#pragma once

#include <QDialog>
#include <QList>

#include <utility>

#include "core/Session.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class WinPSKX;

// The Settings dialog: station data and hardware choices of the current operator.
//
// The dialog is "loaded" from the store at its first use; "Save and Exit" or the close
// button unload it, and the next use loads it again from the store. The station data that
// other windows read come from its boxes through the accessors below, which load it first
// when needed.
class Settings : public QDialog {
    Q_OBJECT
public:
    Settings(Session& session, WinPSKX* engine, QWidget* parent = nullptr);

    bool isLoaded() const { return loaded_; }
    void ensureLoaded();
    void load();  // fill every control from the store
    // Station boxes, callsign suffix, sound devices and COM port from the store, into the
    // controls and the session; the PTT line and the device names are left as they are.
    void readStationSettings();
    void saveAndExit();  // store the boxes and close
    void refreshTransmitDevices();
    void refreshReceiveDevices();

    // Station data, read from the boxes.
    QString myCall();
    QString myLocator();
    QString myName();
    QString transmitPower();
    QString smtpServer();
    QString emailAddress();
    int callOption();  // 0 "NONE", 1 "/QRP", 2 "/P", 3 "/M"; -1 when none is ticked

    // The controls themselves, for windows that fill or read them directly.
    QLineEdit* callsignBox() const { return myCallsign_; }
    QLineEdit* locatorBox() const { return myLocator_; }
    QLineEdit* nameBox() const { return myName_; }
    QLineEdit* powerBox() const { return transmitPower_; }
    QLineEdit* smtpBox() const { return smtpName_; }
    QLineEdit* emailBox() const { return emailAdress_; }
    QComboBox* receiveDevices() const { return rxSoundCard_; }
    QComboBox* transmitDevices() const { return txSoundCard_; }
    void tickCallOption(int index);  // out of range: none ticked
    void tickComport(int port);
    void tickPtt(int line);

signals:
    // Enter in the callsign box: the whole program switches to this operator.
    void operatorSwitchRequested(const QString& callsign);
    // "Save and Exit" stored the settings; the main window adapts its layout.
    void saved();

public slots:
    void reject() override;  // the close button and Esc: nothing is stored

private:
    QString readSetting(const char* key) const;
    void writeSetting(const char* key, const QString& value) const;
    static void tickOption(QButtonGroup* group, int id);
    // The station data boxes with their keys in the "Settings" section.
    QList<std::pair<const char*, QLineEdit*>> stationBoxes() const;

    Session& session_;
    WinPSKX* engine_;
    bool loaded_ = false;

    QLineEdit* myCallsign_;
    QLineEdit* myLocator_;
    QLineEdit* myName_;
    QLineEdit* transmitPower_;
    QLineEdit* smtpName_;
    QLineEdit* emailAdress_;
    QButtonGroup* callOpt_;
    QButtonGroup* com_;
    QButtonGroup* ptt_;
    QComboBox* rxSoundCard_;
    QComboBox* txSoundCard_;
    QPushButton* saveAndExit_;
};
