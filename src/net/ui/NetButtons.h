#pragma once

#include <QPointer>
#include <QWidget>

#include "net/RacInfo.h"
#include "net/ui/Dxcluster.h"

class QLineEdit;
class QPushButton;
struct Session;

// The main window's network buttons: "DX Cluster" (Command33) opens the DX-Cluster window;
// the web callbook button (Command27, captioned with the service's host) shows the callsign's
// page in the desktop's browser; "RAC" (Racbutton) looks the callsign up in the callbook data
// folder; the second "RAC" (Racsettings) chooses that folder.
//
// The QSO panel's boxes are read (callsign) and written (name, QTH by "Copy to Log"); the
// keyboard goes back to focusBack after each action.
class NetButtons : public QWidget {
    Q_OBJECT
public:
    NetButtons(Session& session, QLineEdit* callsign, QLineEdit* name, QLineEdit* qth,
               QWidget* focusBack, QWidget* parent = nullptr);
    ~NetButtons() override;

    QPushButton* const dxCluster;    // Command33
    QPushButton* const webCallbook;  // Command27
    QPushButton* const racLookup;    // Racbutton
    QPushButton* const racSettings;  // Racsettings

    // The DX-Cluster window once opened.
    Dxcluster* cluster() const { return cluster_; }

    // The map view's prompt for the callbook location; a cancelled prompt changes nothing.
    void askCdDrive();

signals:
    // The DX-Cluster window's connect/disconnect: callsign look-ups go to the RX Monitor.
    void monitorTargetChanged(bool rxMonitor);

private:
    void openCluster();
    void openWebPage();
    void lookUp();
    void chooseFolder();
    void setCdDrive(const QString& path);
    void message(const QString& text);

    Session& session_;
    QLineEdit* callsign_;
    QLineEdit* name_;
    QLineEdit* qth_;
    QWidget* focusBack_;
    QPointer<Dxcluster> cluster_;
    RacInfo rac_;
};

// The web callbook page of a callsign in the desktop's browser (the service address is the
// operator's setting); the log viewer's look-up uses it too. False when nothing was opened.
bool openCallbookPage(const QString& settingsApplication, const QString& callsign);
