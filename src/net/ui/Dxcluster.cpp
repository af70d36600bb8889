/*
 * Runs a DX-cluster terminal window over one TCP socket. Socket events and button clicks go to
 * ClusterDialogue, and each Output it returns is carried out by carryOut, which sends its lines
 * and closes the link when asked. Received bytes are read as Latin-1 and stripped of CR. They are
 * then shown in the monitor, matched against the active search texts into the hit list, and passed
 * to the dialogue, in that order. onLinkEnded is the one place where an error, a remote close or
 * closing the window tears the link down, and it does nothing while the dialogue is idle.
 */
#include "net/ui/Dxcluster.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpSocket>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "net/HostPort.h"
#include "net/NetSettings.h"
#include "net/SearchTextList.h"
#include "net/ui/TextPrompt.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

namespace {
// Kept as the first combo entry; choosing it asks for a new search text instead of selecting one.
const QString kNewSearchText = QStringLiteral("New searchtext");
}

Dxcluster::Dxcluster(const Session& session, QWidget* parent)
    : QWidget(parent),
      connectButton(button(QStringLiteral("Command2"), QStringLiteral("Connect"))),
      command1(button(QStringLiteral("Command1"), QStringLiteral("Command1"))),
      spotButton(button(QStringLiteral("Command4"), QStringLiteral("DX Spot"))),
      addSearch(button(QStringLiteral("Command3"), QStringLiteral("-->"))),
      node(box(QStringLiteral("ClusterNode"), QStringLiteral("Node:"))),
      monitor(named(new QPlainTextEdit, QStringLiteral("IPMonit"), QStringLiteral("Monitor"))),
      command(box(QStringLiteral("TextTest"), QStringLiteral("Command"))),
      searchChoices(named(new QComboBox, QStringLiteral("Combo1"), QStringLiteral("Search texts"))),
      activeSearches(named(new QListWidget, QStringLiteral("List2"),
                           QStringLiteral("Active search texts"))),
      hits(named(new QListWidget, QStringLiteral("List1"), QStringLiteral("Hits"))),
      status(label(QStringLiteral("ClusterStatus"), QString())),
      session_(session),
      dialogue_(NetSettings::read(session.applicationName(), NetSettings::kClusterAccessKey,
                                  NetSettings::kDefaultClusterAccess)),
      socket_(new QTcpSocket(this)) {
    setObjectName(QStringLiteral("Dxcluster"));
    setWindowTitle(QStringLiteral("DX-Cluster"));
    setAccessibleName(windowTitle());

    // The packet terminal font "winpack" is not shipped: any fixed-pitch font, size 12.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    monitor->setFont(font);
    monitor->setReadOnly(true);
    monitor->setUndoRedoEnabled(false);
    QPalette colours = monitor->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor(255, 255, 0));
    monitor->setPalette(colours);

    node->setText(NetSettings::read(session.applicationName(), NetSettings::kClusterNodeKey,
                                    NetSettings::kDefaultClusterNode));
    node->setToolTip(QStringLiteral("Cluster node: host, or host:port (port 53 when none)"));
    status->setAccessibleName(QStringLiteral("Link state"));
    hits->setWordWrap(true);

    searchChoices->addItem(kNewSearchText);
    searchChoices->addItems(SearchTextList::load(searchTextPath()));
    searchChoices->setCurrentIndex(0);

    auto* layout = new QGridLayout(this);
    auto* nodeLabel = label(QStringLiteral("ClusterNodeCaption"), QStringLiteral("Node:"));
    nodeLabel->setBuddy(node);
    layout->addWidget(nodeLabel, 0, 0);
    layout->addWidget(node, 0, 1);
    layout->addWidget(connectButton, 0, 2);
    layout->addWidget(command1, 0, 3);
    layout->addWidget(spotButton, 0, 4);
    layout->addWidget(monitor, 1, 0, 1, 5);
    layout->addWidget(command, 2, 0, 1, 5);
    layout->addWidget(searchChoices, 3, 0, 1, 2);
    layout->addWidget(addSearch, 3, 2);
    layout->addWidget(activeSearches, 3, 3, 1, 2);
    layout->addWidget(hits, 4, 0, 1, 5);
    layout->addWidget(status, 5, 0, 1, 5);
    // The monitor row gets most of the spare height and the hit list the rest; column 1, which
    // holds the node field, takes the spare width.
    layout->setRowStretch(1, 3);
    layout->setRowStretch(4, 2);
    layout->setColumnStretch(1, 1);
    resize(720, 560);

    connect(connectButton, &QPushButton::clicked, this, &Dxcluster::onConnectButton);
    // Unlike the Connect button, this one only starts a connection and never disconnects.
    connect(command1, &QPushButton::clicked, this, [this] {
        if (dialogue_.state() == ClusterDialogue::State::Idle) {
            connectToNode();
        }
    });
    connect(spotButton, &QPushButton::clicked, this, &Dxcluster::postSpot);
    connect(addSearch, &QPushButton::clicked, this, [this] {
        // An empty search text would match every block.
        if (!searchChoices->currentText().isEmpty()) {
            activeSearches->addItem(searchChoices->currentText());
        }
    });
    connect(searchChoices, &QComboBox::activated, this, &Dxcluster::chooseSearchText);
    connect(command, &QLineEdit::returnPressed, this, [this] {
        if (sendLine(command->text())) {
            command->clear();
        }
    });

    // The callsign is read from the session at this moment, so a change made before connecting is
    // the one sent.
    connect(socket_, &QTcpSocket::connected, this, [this] {
        status->setText(QStringLiteral("Connected to ") + socket_->peerName() + QLatin1Char('.'));
        carryOut(dialogue_.connected(session_.station.callsign));
    });
    connect(socket_, &QTcpSocket::readyRead, this, &Dxcluster::onReceived);
    connect(socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        onLinkEnded(error == QAbstractSocket::RemoteHostClosedError
                        ? QStringLiteral("The node closed the connection.")
                        : QStringLiteral("Connection failed: ") + socket_->errorString());
    });
    connect(socket_, &QTcpSocket::disconnected, this,
            [this] { onLinkEnded(QStringLiteral("The node closed the connection.")); });
}

// Stops the socket's signals from reaching this widget while the socket, a child, is destroyed
// after this destructor body, when a disconnect could otherwise call onLinkEnded on a
// half-destroyed window.
Dxcluster::~Dxcluster() { socket_->disconnect(this); }

QString Dxcluster::searchTextPath() const {
    return ProgramFolder::filePath(QStringLiteral("Lister/SearchText.lst"));
}

void Dxcluster::showCaption() { setCaption(connectButton, dialogue_.caption()); }

void Dxcluster::connectToNode() {
    // The dialogue decides whether a connect is allowed; when it refuses, nothing is saved or
    // opened.
    if (!dialogue_.connectRequested()) {
        return;
    }
    // The node text is stored before it is parsed, so even an address that then fails to connect
    // is kept for next time.
    NetSettings::write(session_.applicationName(), NetSettings::kClusterNodeKey, node->text());
    const HostPort address = HostPort::parse(node->text(), NetSettings::kClusterPort);
    emit monitorTargetChanged(true);
    status->setText(QStringLiteral("Connecting to %1:%2 ...").arg(address.host).arg(address.port));
    socket_->connectToHost(address.host, address.port);
    showCaption();
}

// In any non-idle state other than Connecting and Leaving, the dialogue's logout Output is carried
// out.
void Dxcluster::onConnectButton() {
    switch (dialogue_.state()) {
    case ClusterDialogue::State::Idle: connectToNode(); break;
    case ClusterDialogue::State::Connecting:
    case ClusterDialogue::State::Leaving: break;  // waiting: clicks do nothing
    default: carryOut(dialogue_.disconnectRequested()); break;
    }
}

void Dxcluster::onReceived() {
    // Latin-1 maps each byte to one character, so no byte is lost or rejected whatever the node
    // sends. Removing CR turns CR LF into LF before display and matching.
    QString block = QString::fromLatin1(socket_->readAll());
    block.remove(QLatin1Char('\r'));
    appendToMonitor(block);
    addHits(block);
    carryOut(dialogue_.received(block));
}

// Lines are sent before the close is handled, so a final logout line is written before
// disconnectFromHost, which lets written data go out first. Because the dialogue is already idle,
// the disconnected signal that follows reaches onLinkEnded, which returns early and leaves "Logged
// out." shown.
void Dxcluster::carryOut(const ClusterDialogue::Output& output) {
    for (const QString& line : output.lines) {
        sendLine(line);
    }
    if (output.close) {  // the dialogue is idle already
        socket_->disconnectFromHost();
        status->setText(QStringLiteral("Logged out."));
        emit monitorTargetChanged(false);
    }
    showCaption();
}

// Returns false without sending when the socket is not connected, so the command line keeps its
// text; each line goes out as Latin-1 followed by CR LF.
bool Dxcluster::sendLine(const QString& line) {
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        status->setText(QStringLiteral("Not connected: nothing was sent."));
        return false;
    }
    socket_->write(line.toLatin1() + "\r\n");
    return true;
}

void Dxcluster::onLinkEnded(const QString& why) {
    if (dialogue_.state() == ClusterDialogue::State::Idle) {
        return;  // already ended (an error is followed by a disconnect)
    }
    dialogue_.linkLost();
    // abort drops the connection at once, without the orderly close that carryOut uses.
    socket_->abort();
    status->setText(why);
    emit monitorTargetChanged(false);
    showCaption();
}

// Only the last kMonitorChars characters of a block are inserted, then the oldest text is cut.
// characterCount includes a final paragraph separator, hence the minus one. With 199,990
// characters plus 20 new ones the excess is 10, so the first 10 characters go.
void Dxcluster::appendToMonitor(const QString& text) {
    QTextCursor end(monitor->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text.right(kMonitorChars));
    const int excess = monitor->document()->characterCount() - 1 - kMonitorChars;
    if (excess > 0) {
        QTextCursor start(monitor->document());
        start.setPosition(excess, QTextCursor::KeepAnchor);
        start.removeSelectedText();
    }
    // Moves the visible cursor to the end so the newest text stays in view.
    monitor->moveCursor(QTextCursor::End);
}

void Dxcluster::addHits(const QString& block) {
    QStringList texts;
    // The active search texts are collected afresh for each block, so one added now applies from
    // the next received block on.
    for (int i = 0; i < activeSearches->count(); ++i) {
        texts.append(activeSearches->item(i)->text());
    }
    for (const QString& hit : clusterHits(block, texts)) {
        hits->addItem(hit);  // a list item shows plain text
    }
    // takeItem hands the item to the caller, hence the delete; at 1003 entries the three oldest
    // are removed.
    while (hits->count() > kMaxHits) {
        delete hits->takeItem(0);
    }
}

void Dxcluster::chooseSearchText(int index) {
    // Only the first entry prompts; any other choice just becomes the current text that addSearch
    // copies.
    if (index != 0) {
        return;
    }
    askText(this, QStringLiteral("NewSearchTextPrompt"), windowTitle(),
            QStringLiteral("New search text"), [this](const QString& text) {
                searchChoices->addItem(text);
                // Selects the new text so the "-->" button can add it straight away.
                searchChoices->setCurrentIndex(searchChoices->count() - 1);
                QStringList texts;
                // Saves the entries from index 1 on, leaving out the prompt entry. A failed write
                // keeps the new text in the combo for this session and only reports the failure.
                for (int i = 1; i < searchChoices->count(); ++i) {
                    texts.append(searchChoices->itemText(i));
                }
                if (!SearchTextList::save(searchTextPath(), texts)) {
                    status->setText(QStringLiteral("Could not write ") + searchTextPath());
                }
            });
}

void Dxcluster::postSpot() {
    // Three prompts are chained through callbacks. The frequency prompt opens only from the
    // callsign's answer and the text prompt only from the frequency's. The spot line is sent from
    // the last one, with all three answers captured.
    askText(this, QStringLiteral("SpotCallsignPrompt"), windowTitle(),
            QStringLiteral("Callsign spotted"), [this](const QString& call) {
                askText(this, QStringLiteral("SpotFrequencyPrompt"), windowTitle(),
                        QStringLiteral("Spotted on QRG (14.070)"),
                        [this, call](const QString& frequency) {
                            askText(this, QStringLiteral("SpotTextPrompt"), windowTitle(),
                                    QStringLiteral("Text"),
                                    [this, call, frequency](const QString& text) {
                                        sendLine(dxSpotLine(call, frequency, text));
                                    });
                        });
            });
}

void Dxcluster::closeEvent(QCloseEvent* event) {
    // Ends the link first, so a live link is dropped and monitorTargetChanged(false) is emitted
    // before closed.
    onLinkEnded(QStringLiteral("Closed."));
    emit closed();
    QWidget::closeEvent(event);
}
