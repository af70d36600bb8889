/*
 * Runs the DX-cluster login as a state machine that never touches a socket. The caller reports
 * connect requests, link events and received blocks, then sends whatever lines each Output lists
 * and closes when it says so. accessSent_ makes the access code go out at most once per connection
 * attempt, and connectRequested resets it. The free functions build spot lines and match blocks
 * against search texts.
 */
#include "net/ClusterDialogue.h"

ClusterDialogue::ClusterDialogue(QString accessCode) : accessCode_(std::move(accessCode)) {}

bool ClusterDialogue::connectRequested() {
    if (state_ != State::Idle) {
        return false;
    }
    state_ = State::Connecting;
    // Reset here and not in linkLost, so each new attempt may answer "password" again.
    accessSent_ = false;
    return true;
}

ClusterDialogue::Output ClusterDialogue::connected(const QString& callsign) {
    Output out;
    if (state_ == State::Connecting) {
        state_ = State::LoggingIn;
        // Only answers the link coming up while Connecting; a late or repeated call sends nothing.
        out.lines.append(callsign);
    }
    return out;
}

ClusterDialogue::Output ClusterDialogue::received(const QString& block) {
    Output out;
    if (state_ == State::LoggingIn && block.contains(QLatin1String("AWZNode ->")) &&
        block.contains(QLatin1String("Last login"))) {
        out.lines.append(QStringLiteral("DXC"));
        state_ = State::EnteringCluster;
    }
    // This is tested after the node-prompt check. A block holding both the prompt and "password"
    // therefore sends "DXC" and the access code together and ends in InCluster.
    if (!accessSent_ && (state_ == State::LoggingIn || state_ == State::EnteringCluster) &&
        block.contains(QLatin1String("password"))) {
        out.lines.append(QStringLiteral("/auth ") + accessCode_);
        accessSent_ = true;
        // Answered while still LoggingIn, the state stays LoggingIn. The later node prompt still
        // moves it on to EnteringCluster, which then waits for the first "DX de ".
        if (state_ == State::EnteringCluster) {
            state_ = State::InCluster;
        }
    } else if (state_ == State::EnteringCluster && block.contains(QLatin1String("DX de "))) {
        state_ = State::InCluster;
    }
    if (state_ == State::Leaving && block.contains(QLatin1String("Reconnected"))) {
        out.lines.append(QStringLiteral("Bye"));
        out.close = true;
        state_ = State::Idle;
    }
    return out;
}

ClusterDialogue::Output ClusterDialogue::disconnectRequested() {
    Output out;
    // Connecting has nothing to send yet, so a disconnect in that state is ignored while the
    // caption reads "Vent".
    if (state_ == State::LoggingIn || state_ == State::EnteringCluster ||
        state_ == State::InCluster) {
        out.lines.append(QStringLiteral("q"));
        state_ = State::Leaving;
    }
    return out;
}

void ClusterDialogue::linkLost() { state_ = State::Idle; }

QString ClusterDialogue::caption() const {
    switch (state_) {
    case State::Idle: return QStringLiteral("Connect");
    case State::Connecting:
    case State::Leaving: return QStringLiteral("Vent");
    default: return QStringLiteral("Disconnect");
    }
}

QString dxSpotLine(const QString& callsign, const QString& frequency, const QString& text) {
    return QStringLiteral("dx ") + callsign + QLatin1Char(' ') + frequency + QLatin1Char(' ') +
           text;
}

QStringList clusterHits(const QString& block, const QStringList& searchTexts) {
    QStringList hits;
    const QString lower = block.toLower();
    for (const QString& text : searchTexts) {
        // Each matching text appends the block again, so two texts found in one block return it
        // twice.
        if (!text.isEmpty() && lower.contains(text.toLower())) {
            hits.append(block);
        }
    }
    return hits;
}
