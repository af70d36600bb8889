#pragma once

#include <QString>
#include <QStringList>

// The login dialogue with a packet node's DX cluster, fed with what happens on the link and
// with the blocks received; it says which lines to send and when to close. No socket.
//
//   connected                           -> the operator's callsign   (LoggingIn)
//   "AWZNode ->" and "Last login"       -> "DXC"                     (EnteringCluster)
//   "password"                          -> "/auth " + access code    (InCluster)
//   the operator disconnects            -> "q"                       (Leaving)
//   "Reconnected"                       -> "Bye", close              (Idle)
//
// Every test is a case-sensitive substring test on one block, and each is made only in the
// state it belongs to: a spot or talk line with "password" or "Reconnected" in it later on
// does nothing. "password" is answered once, while logging in or entering the cluster; the
// first spot ("DX de ") also ends the wait for it.
class ClusterDialogue {
public:
    enum class State { Idle, Connecting, LoggingIn, EnteringCluster, InCluster, Leaving };

    struct Output {
        QStringList lines;   // to send, each followed by CR LF
        bool close = false;  // close the connection
    };

    explicit ClusterDialogue(QString accessCode);

    // The connect button: Idle -> Connecting. False when not idle.
    bool connectRequested();
    Output connected(const QString& callsign);
    Output received(const QString& block);
    // The connect button while it reads "Disconnect".
    Output disconnectRequested();
    // The link failed or the node closed it: back to Idle.
    void linkLost();

    State state() const { return state_; }
    // "Connect", "Vent" or "Disconnect".
    QString caption() const;

private:
    QString accessCode_;
    State state_ = State::Idle;
    bool accessSent_ = false;
};

// The DX-spot line: "dx " + callsign + " " + frequency + " " + text.
QString dxSpotLine(const QString& callsign, const QString& frequency, const QString& text);

// The block once for each active search text it contains, compared lower-cased; an empty
// search text matches nothing.
QStringList clusterHits(const QString& block, const QStringList& searchTexts);
