// The transmit and receive panes, the meters and the switch buttons, driven as the main
// window drives them.
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "radio/ui/RXControl.h"
#include "radio/ui/SMeterX.h"
#include "radio/ui/SwitchButton.h"
#include "radio/ui/TXControl.h"

namespace {
// Hands characters over the way the operating window does and records what it saw:
// characters as they are taken, markers as "[start]" and "[stop]".
struct PaneDriver {
    // The pane under test. The lambdas below capture this driver's address, so a driver must stay
    // where it was built and not be copied.
    TXControl pane;
    // Everything the pane handed over, in the order it came: taken characters and bracketed marker
    // tags share one string, so a single comparison checks both the content and the order.
    QString seen;
    // When false, the textWaiting handler takes nothing. A test can then pull characters itself
    // with NextChar and watch what stays pending.
    bool drain = true;
    PaneDriver() {
        // On each textWaiting the handler takes characters until nothing is pending. NextChar
        // returns an int, so each one is appended through QChar.
        QObject::connect(&pane, &TXControl::textWaiting, [this] {
            while (drain && pane.PendingCount() > 0) seen += QChar(pane.NextChar());
        });
        QObject::connect(&pane, &TXControl::startMarkerReached, [this] { seen += "[start]"; });
        QObject::connect(&pane, &TXControl::stopMarkerReached, [this] { seen += "[stop]"; });
    }
    // Twenty rounds of event processing give reports that the pane delivers later, such as a stop
    // that comes only after the text before it is taken, time to arrive before a test checks.
    void settle() {
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    }
};

// Returns a point inside the word so a mouse click lands on it. Position at + 1 is one character
// into the word; for "cq cq de DL1XYZ/P" the word starts at 9, so the cursor goes to 10. The word
// must be present, or indexOf gives -1.
QPoint pointOfWord(RXControl& pane, const QString& word) {
    const int at = pane.toPlainText().indexOf(word);
    QTextCursor cursor(pane.document());
    cursor.setPosition(at + 1);
    return pane.cursorRect(cursor).center();
}
}  // namespace

// Each private slot is a test. A slot ending in _data supplies rows that the same-named test reads
// with QFETCH.
class TestRadioControls : public QObject {
    Q_OBJECT
private slots:
    void transmitPaneReportsMarkersInOrder_data();
    void transmitPaneReportsMarkersInOrder();
    void stopWaitsForTheTextBeforeIt();
    void clearDropsWaitingTextAndMarkers();
    void handedOverTextIsGreyedInThePane();

    void receivePaneAppendsCharacters_data();
    void receivePaneAppendsCharacters();
    void clickingAWordReportsButtonAndWord_data();
    void clickingAWordReportsButtonAndWord();
    void receivePaneKeepsTransmitFlag();

    void meterClickSetsSquelch();
    void meterClampsAndShowsChannelValue();
    void switchButtonCaptionAndClick();
};

// Each row gives the texts passed to AddText in turn and the exact string PaneDriver must record.
// Only the quoted words start and stop act as markers.
void TestRadioControls::transmitPaneReportsMarkersInOrder_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("expected");
    // The carriage return after the stop marker is still sent as a character, after "[stop]".
    QTest::newRow("macro") << QStringList{"'start'CQ de DL1XYZ'stop'\r"}
                           << "[start]CQ de DL1XYZ[stop]\r";
    QTest::newRow("plain text") << QStringList{"hello"} << "hello";
    QTest::newRow("two macros") << QStringList{"'start'AB'stop'", "'start'CD'stop'"}
                                << "[start]AB[stop][start]CD[stop]";
    QTest::newRow("markers only") << QStringList{"'start''stop'"} << "[start][stop]";
    QTest::newRow("cw id passes") << QStringList{"'start'73\x12'stop'"} << "[start]73\x12[stop]";
    QTest::newRow("quote not a marker") << QStringList{"it's 'stopped'"} << "it's 'stopped'";
    // Text joins across separate AddText calls, and the stop in the second call closes the start
    // from the first.
    QTest::newRow("split texts") << QStringList{"'start'A", "B'stop'"} << "[start]AB[stop]";
    // Macros and text files may hold characters beyond Latin-1: each goes out as its closest
    // Latin-1 form, or "?"; Latin-1 itself passes as it is.
    QTest::newRow("typographic quotes and dashes")
        << QStringList{QString::fromUtf8("it\u2019s \u201cok\u201d \u2013 5\u2026")}
        << "it's \"ok\" - 5.";
    // The expected string is split into two literals so the hex escape ends at \xf3. Otherwise the
    // following 'd', itself a hex digit, would be read into the escape.
    QTest::newRow("euro and marked letters")
        << QStringList{QString::fromUtf8("\u20ac Szeg\u0151 \u0141\u00f3d\u017a")}
        << QString::fromLatin1("E Szego L\xf3" "dz");
    // The character beyond the Basic Multilingual Plane is two UTF-16 units in the QString, yet it
    // must become a single "?".
    QTest::newRow("no Latin-1 form")
        << QStringList{QString::fromUtf8("73 \u4e16 \U0001F600!")} << "73 ? ?!";
}

void TestRadioControls::transmitPaneReportsMarkersInOrder() {
    QFETCH(QStringList, texts);
    QFETCH(QString, expected);
    PaneDriver d;
    for (const QString& t : texts) d.pane.AddText(t);
    d.settle();
    QCOMPARE(d.seen, expected);
    // Once the driver has taken everything, nothing is left pending.
    QCOMPARE(d.pane.PendingCount(), 0);
    // The pane shows what is sent.
    for (QChar c : d.pane.toPlainText())
        QVERIFY2(c.unicode() < 256 || (c.unicode() & 0xFFE0) == 0x2400 || c.unicode() == 0x200B,
                 qPrintable(d.pane.toPlainText()));
}

// Characters are taken by hand to show that the stop is reported only after every character before
// it has been taken.
void TestRadioControls::stopWaitsForTheTextBeforeIt() {
    PaneDriver d;
    d.drain = false;  // nobody takes characters on the event: the stop must wait
    QSignalSpy stops(&d.pane, &TXControl::stopMarkerReached);
    d.pane.AddText("abc'stop'xy");
    d.settle();
    QCOMPARE(d.pane.PendingCount(), 3);  // the text behind the marker is not offered yet
    QCOMPARE(d.pane.NextChar(), int('a'));
    QCOMPARE(d.pane.NextChar(), int('b'));
    d.settle();
    // No stop has been reported yet, because 'c' is still waiting in front of the marker.
    QCOMPARE(stops.count(), 0);
    QCOMPARE(d.pane.NextChar(), int('c'));
    QCOMPARE(d.pane.NextChar(), -1);  // the marker is in the way until it is reported
    d.settle();
    // Once the marker is reported, the "xy" behind it becomes pending, which makes the count 2.
    QCOMPARE(stops.count(), 1);
    QCOMPARE(d.pane.PendingCount(), 2);
}

// ClearPane runs before any events are processed. The waiting text and the unreported stop vanish,
// and the pane keeps working for new text.
void TestRadioControls::clearDropsWaitingTextAndMarkers() {
    PaneDriver d;
    d.drain = false;
    QSignalSpy stops(&d.pane, &TXControl::stopMarkerReached);
    d.pane.AddText("abc'stop'");
    d.pane.ClearPane();
    d.settle();
    QCOMPARE(stops.count(), 0);
    QCOMPARE(d.pane.PendingCount(), 0);
    QCOMPARE(d.pane.NextChar(), -1);
    QVERIFY(d.pane.toPlainText().isEmpty());
    d.drain = true;
    d.pane.AddText("ok");
    d.settle();
    // Only "ok" arrives; nothing from "abc" survives the clear.
    QCOMPARE(d.seen, QString("ok"));
}

// Markers stay visible in the pane, and \r shows as a line break. The three NextChar calls take
// 'a', 'b' and '\r'.
void TestRadioControls::handedOverTextIsGreyedInThePane() {
    PaneDriver d;
    d.drain = false;
    d.pane.AddText("'start'ab\rcd");
    d.settle();  // start marker passed
    d.pane.NextChar();
    d.pane.NextChar();
    d.pane.NextChar();
    QCOMPARE(d.pane.toPlainText(), QString("'start'ab\ncd"));
    QTextCursor c(d.pane.document());
    // charFormat reads the character before the cursor. "'start'" is 7 characters, so position 9
    // reads the 'b'.
    c.setPosition(9);  // after the 'b'
    const QColor sent = c.charFormat().foreground().color();
    // With the line break at 9, 'c' sits at 10 and 'd' at 11, so position 12 reads the 'd'.
    c.setPosition(12);  // the 'd', still waiting
    QVERIFY(c.charFormat().foreground().color() != sent);
}

void TestRadioControls::receivePaneAppendsCharacters_data() {
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<QString>("expected");
    // Code 13 ends the line, and the 10 after it adds no second break.
    QTest::newRow("line ends") << QList<int>{'a', 13, 10, 'b'} << "a\nb";
    QTest::newRow("backspace") << QList<int>{'a', 'b', 8, 'c'} << "ac";
    // A backspace right after a line end removes nothing.
    QTest::newRow("backspace stops at line start") << QList<int>{'a', 13, 8, 'b'} << "a\nb";
    QTest::newRow("slashed zero kept") << QList<int>{'5', 216} << QString("5") + QChar(216);
    QTest::newRow("controls dropped") << QList<int>{'a', 0, 7, 18, 27, 'b'} << "ab";
}

// Each code goes through AddChar in order; ClearPane must then leave the pane empty.
void TestRadioControls::receivePaneAppendsCharacters() {
    QFETCH(QList<int>, codes);
    QFETCH(QString, expected);
    RXControl pane;
    for (int c : codes) pane.AddChar(c);
    QCOMPARE(pane.toPlainText(), expected);
    pane.ClearPane();
    QVERIFY(pane.toPlainText().isEmpty());
}

void TestRadioControls::clickingAWordReportsButtonAndWord_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("left") << Qt::LeftButton << false;
    QTest::newRow("right") << Qt::RightButton << false;
    QTest::newRow("double") << Qt::LeftButton << true;
}

// The pane is shown and exposed so that cursorRect gives real coordinates and the click reaches
// the viewport.
void TestRadioControls::clickingAWordReportsButtonAndWord() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, doubleClick);
    RXControl pane;
    pane.resize(400, 200);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    for (QChar c : QString("cq cq de DL1XYZ/P pse k")) pane.AddChar(c.unicode());
    QSignalSpy chosen(&pane, &RXControl::wordChosen);
    QSignalSpy doubled(&pane, &RXControl::wordDoubleClicked);
    const QPoint at = pointOfWord(pane, "DL1XYZ/P");
    if (doubleClick)
        QTest::mouseDClick(pane.viewport(), button, {}, at);
    else
        QTest::mouseClick(pane.viewport(), button, {}, at);
    // A double click is checked on the wordDoubleClicked spy and a single click on wordChosen.
    // Argument 0 is the button as an int, argument 1 the word; the whole "DL1XYZ/P" must come
    // back, so the slash does not split the word.
    QSignalSpy& spy = doubleClick ? doubled : chosen;
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().at(0).toInt(), int(button));
    QCOMPARE(spy.last().at(1).toString(), QString("DL1XYZ/P"));
}

// Characters added after setTransmitFlag(true) must get a different foreground. Position 1 reads
// the 'r' and position 2 reads the 't'.
void TestRadioControls::receivePaneKeepsTransmitFlag() {
    RXControl pane;
    QVERIFY(!pane.TransmitFlag());
    pane.AddChar('r');
    pane.setTransmitFlag(true);
    pane.AddChar('t');
    QVERIFY(pane.property("TransmitFlag").toBool());
    const QTextBlock block = pane.document()->firstBlock();
    QTextCursor c(block);
    c.setPosition(1);
    const QColor received = c.charFormat().foreground().color();
    c.setPosition(2);
    QVERIFY(c.charFormat().foreground().color() != received);  // own echo stands out
}

// The squelch starts at 25. With the meter 101 pixels high, y 100 gives 0 and y 25 gives 75, which
// fits 100 - y. The right click is ignored, and the level follows the last left click.
void TestRadioControls::meterClickSetsSquelch() {
    SMeterX meter;
    QCOMPARE(meter.SquelchLevel(), 25);
    QCOMPARE(meter.toolTip(), QString("LeftClick to set squelch"));
    meter.resize(20, 101);
    meter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    QSignalSpy clicked(&meter, &SMeterX::squelchClicked);
    QTest::mouseClick(&meter, Qt::LeftButton, {}, QPoint(10, 100));  // bottom = 0
    QTest::mouseClick(&meter, Qt::LeftButton, {}, QPoint(10, 25));   // three quarters up
    QTest::mouseClick(&meter, Qt::RightButton, {}, QPoint(10, 50));  // not a squelch click
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).toInt(), 0);
    QCOMPARE(clicked.at(1).at(0).toInt(), 75);
    QCOMPARE(meter.SquelchLevel(), 75);
}

// setLevel keeps the level within 0 to 100, so 250 becomes 100 and -4 becomes 0. The channel value
// 64 is stored and gives a yellow meter colour.
void TestRadioControls::meterClampsAndShowsChannelValue() {
    SMeterX meter;
    meter.setMeterStyle(2);
    meter.setLevel(250);
    QCOMPARE(meter.Level(), 100);
    meter.setLevel(-4);
    QCOMPARE(meter.Level(), 0);
    int value = 64;
    meter.ShowChannelValue(value);
    QCOMPARE(meter.channelValue(), 64);
    QCOMPARE(meter.MeterColor(), QColor(255, 255, 0));
    meter.setPeakHold(false);
    QVERIFY(!meter.property("PeakHold").toBool());
    meter.resize(60, 20);
    QImage image(meter.size(), QImage::Format_RGB32);
    // The render calls pass if painting runs without failing in style 2 and then in style 1.
    meter.render(&image);  // paints in both styles without a window
    meter.setMeterStyle(1);
    meter.render(&image);
}

// The caption doubles as the accessible name. Once the button is disabled, a click adds no signal
// and the count stays 1.
void TestRadioControls::switchButtonCaptionAndClick() {
    SwitchButton button;
    button.setCaption("StartSoundCard");
    QCOMPARE(button.Caption(), QString("StartSoundCard"));
    QCOMPARE(button.accessibleName(), QString("StartSoundCard"));
    QSignalSpy clicks(&button, &SwitchButton::clicked);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestRadioControls)
#include "test_radio_controls.moc"
