#pragma once

#include <QWidget>

#include "net/ClusterDialogue.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTcpSocket;
struct Session;

// The DX-cluster terminal ("DX-Cluster"): one TCP link to a packet node, the login dialogue
// (ClusterDialogue), a monitor of everything received, a command line, DX spots, and a hit
// list of the received blocks that hold an active search text.
//
// Received text is shown and listed as plain text only and is never used as a command or a
// path. The monitor keeps the last kMonitorChars characters, the hit list the last kMaxHits
// entries. The access code is a setting and is never shown.
class Dxcluster : public QWidget {
    Q_OBJECT
public:
    // The node address and the access code are read from the operator's settings; the
    // station's callsign is read from session.station at each connect.
    explicit Dxcluster(const Session& session, QWidget* parent = nullptr);
    ~Dxcluster() override;

    static constexpr int kMonitorChars = 200000;
    static constexpr int kMaxHits = 1000;

    QPushButton* const connectButton;  // Command2: "Connect", "Vent", "Disconnect"
    QPushButton* const command1;       // Command1: connects when the link is idle
    QPushButton* const spotButton;     // Command4: "DX Spot"
    QPushButton* const addSearch;      // Command3: "-->"
    QLineEdit* const node;             // ClusterNode: "host" or "host:port"
    QPlainTextEdit* const monitor;     // IPMonit
    QLineEdit* const command;          // TextTest
    QComboBox* const searchChoices;    // Combo1
    QListWidget* const activeSearches;  // List2
    QListWidget* const hits;           // List1
    QLabel* const status;              // ClusterStatus: what happened to the link

    const ClusterDialogue& dialogue() const { return dialogue_; }

signals:
    // Connecting sends the callsign look-ups to the RX Monitor boxes; the link's end resets it.
    void monitorTargetChanged(bool rxMonitor);
    // The window was closed: the main window takes the keyboard back.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void connectToNode();
    void onConnectButton();
    void onReceived();
    void onLinkEnded(const QString& why);
    void carryOut(const ClusterDialogue::Output& output);
    bool sendLine(const QString& line);
    void appendToMonitor(const QString& text);
    void addHits(const QString& block);
    void chooseSearchText(int index);
    void postSpot();
    void showCaption();
    QString searchTextPath() const;

    const Session& session_;
    ClusterDialogue dialogue_;
    QTcpSocket* socket_;
};
