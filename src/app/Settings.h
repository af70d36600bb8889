#pragma once

#include <QDialog>
#include <QList>

#include <utility>

#include "core/Session.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

// The Settings dialog: station data and hardware choices of the current operator.
//
// It edits the session's station profile (`Session::station`): showProfile() fills the
// controls from the profile each time the dialog opens, "Save and Exit" writes the boxes back
// into the profile and the store, the close button keeps the profile as it was. The port and
// PTT options change the profile and the store as soon as one is chosen, by a click or by an
// assistive tool. Other windows read the profile, never these controls; the dialog never
// touches the engine (the main window applies a changed PTT port when the dialog closes).
class Settings : public QDialog {
    Q_OBJECT
public:
    explicit Settings(Session& session, QWidget* parent = nullptr);

    // Every control from the session's profile, and the device names from the platform.
    void showProfile();
    void saveAndExit();  // the boxes into the profile and the store, and close
    void refreshTransmitDevices();
    void refreshReceiveDevices();

signals:
    // Enter in the callsign box: the whole program switches to this operator.
    void operatorSwitchRequested(const QString& callsign);
    // "Save and Exit" stored the settings; the main window adapts its layout.
    void saved();

public slots:
    void reject() override;  // the close button and Esc: only port and PTT choices stay

private:
    static void tickOption(QButtonGroup* group, int id);
    // The station text boxes with the profile fields they edit.
    QList<std::pair<QString StationProfile::*, QLineEdit*>> stationBoxes() const;

    Session& session_;
    // The sound devices as the dialog opened: chosen devices apply at once, and closing
    // without saving brings these back.
    int openedTX_ = -1;
    int openedRX_ = -1;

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
