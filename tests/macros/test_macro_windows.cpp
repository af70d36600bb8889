/*
 * Exercises the macro windows on real widgets. A MacroButtonBar and a MacroController are rebuilt
 * for each test over one MacroStation, and sent text is collected in a list instead of a transmit
 * pane. Modal boxes are answered by answerModals, which must be armed before the call that opens
 * them, because that call waits inside the box. The settings file is removed before each test so
 * the store starts empty. The tests cover bank switching, the editor, set files, file sending and
 * the Auto CQ controller with its timer.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/SettingsStore.h"
#include "macros/MacroBank.h"
#include "macros/MacroSetFile.h"
#include "macros/MacroStation.h"
#include "macros/ui/AutoCqController.h"
#include "macros/ui/MacroButtonBar.h"
#include "macros/ui/MacroController.h"
#include "macros/ui/MacroEditor.h"
#include "macros/ui/Macros.h"

namespace {

const QString kOperator = QStringLiteral("XY1AB");

// Answers the modal dialogs of type `Dialog` as they come up, one action each, in order.
template <class Dialog>
void answerModals(QList<std::function<void(Dialog*)>> actions) {
    // The timer is parented to the application, so it keeps polling every 10 ms after this
    // function returns.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, actions]() mutable {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A poll that finds no visible modal of this type does nothing, so the actions wait until
        // the call under test shows its box.
        if (!dialog || !dialog->isVisible()) {
            return;
        }
        // One action is used per dialog seen, and once the list is empty the timer stops and
        // deletes itself.
        actions.takeFirst()(dialog);
        if (actions.isEmpty()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}

}  // namespace

class MacroWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // initTestCase sets this station's callsign and text folder once. Its counters and contact are
    // not reset between tests.
    MacroStation station_;
    // Holds each text the controller hands to its send callback, in order.
    QStringList sent_;
    MacroButtonBar* bar_ = nullptr;
    MacroController* macros_ = nullptr;

    // A new bank over the same operator name reads whatever the controller stored, independent of
    // the controller's own copy.
    MacroBank store() const { return MacroBank(operatorApplicationName(kOperator)); }

private slots:
    void initTestCase() {
        SettingsStore::setFolder(dir_.path());
        QDir(dir_.path()).mkpath("MacroBank");
        QDir(dir_.path()).mkpath("Textfiles");
        station_.profile.callsign = kOperator;
        station_.folder = dir_.filePath("Textfiles");
    }

    void init() {
        // Deleting the settings file keeps macros stored by an earlier test off the buttons built
        // next.
        QFile::remove(SettingsStore::filePath());
        sent_.clear();
        bar_ = new MacroButtonBar;
        // The bar is the controller's parent. cleanup deletes the controller first, which takes it
        // out of the bar's children before the bar goes.
        macros_ = new MacroController(
            bar_, station_, kOperator, dir_.path(), [this](const QString& t) { sent_.append(t); },
            [] {}, bar_);
        // Reads the store and fills the buttons. Tests that write the store directly call it
        // again, or switch banks, to see their changes.
        macros_->InitializeMacros();
    }

    void cleanup() {
        delete macros_;
        delete bar_;
    }

    void emptyStoreGivesBlankNormalButtons() {
        // Each of the eight buttons exists and is blank. Its accessible name falls back to its
        // key, F5 to F12, and it takes the first bank's colour.
        for (int i = 0; i < 8; ++i) {
            auto* b = bar_->findChild<QPushButton*>(QStringLiteral("MacroButton%1").arg(i));
            QVERIFY(b);
            QVERIFY(b->text().isEmpty());
            QCOMPARE(b->accessibleName(), QStringLiteral("F%1").arg(i + 5));
        }
        QCOMPARE(bar_->macroButton(0)->palette().color(QPalette::Button), QColor(192, 255, 192));
    }

    void banksComeOntoTheButtons() {
        MacroBank bank = store();
        bank.setMacro(0, {"CQ", "<start>cq de <mycall> k<stop>"});
        bank.setMacro(8, {"Answer", "<start><callsign> de <mycall><stop>"});
        // MacroFunc(1) switches to the Shift bank, whose first button shows macro 8. The button's
        // title, accessible name and colour all follow the bank.
        macros_->MacroFunc(1);
        QCOMPARE(bar_->macroButton(0)->text(), QStringLiteral("Answer"));
        QCOMPARE(bar_->macroButton(0)->accessibleName(), QStringLiteral("Answer"));
        QCOMPARE(bar_->macroButton(0)->palette().color(QPalette::Button), QColor(255, 255, 192));
        // Shift+F5: the Shift bank's first macro goes to the transmit pane.
        station_.contact.callsign = "OZ1ABC";
        macros_->Macro_Click(0);
        QCOMPARE(sent_, QStringList{"'start'OZ1ABC de XY1AB'stop'"});
        macros_->MacroFunc(0);
        QCOMPARE(bar_->macroButton(0)->text(), QStringLiteral("CQ"));
    }

    void aBadMacroShowsItsErrorAndSendsNothing() {
        store().setMacro(2, {"Bad", "<clearrx>x<bogus>"});
        macros_->InitializeMacros();
        QString message, title;
        // The answer is armed before Macro_Click, which waits inside the message box. It records
        // the box's text and title, then closes it.
        answerModals<QMessageBox>({[&](QMessageBox* box) {
            message = box->text();
            title = box->windowTitle();
            box->accept();
        }});
        macros_->Macro_Click(2);
        QCOMPARE(message, QStringLiteral("Error in macro  3: unknown command: bogus"));
        QCOMPARE(title, QStringLiteral("Morvik"));
        QVERIFY(sent_.isEmpty());
        QCOMPARE(station_.clearedReceive, 0);
    }

    void editorStoresUnderTheMacroItWasOpenedFor() {
        macros_->MacroFunc(1);
        emit bar_->editRequested(2);  // the button menu's "Edit macro" on button 2, Shift bank
        MacroEditor* editor = macros_->editor();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->windowTitle().startsWith("Morvik - Macro Editor - "));
        macros_->MacroFunc(0);  // Shift released before OK
        editor->titleBox()->setText("  QRZ ");
        editor->textBox()->setPlainText("qrz? de <mycall> ");
        QTest::mouseClick(editor->okButton(), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        // The edit is stored under macro 10, from the bank active when the editor opened, not the
        // one active at OK. The title is trimmed, but the text keeps its trailing blank.
        QCOMPARE(store().macro(10), (MacroBank::Macro{"QRZ", "qrz? de <mycall> "}));
        QVERIFY(store().macro(2).title.isEmpty());
    }

    void cancelClosesWithoutStoring() {
        emit bar_->editRequested(0);
        MacroEditor* editor = macros_->editor();
        editor->textBox()->setPlainText("something");
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
        // Cancel also empties the text box, so the next opening starts blank.
        QVERIFY(editor->textBox()->toPlainText().isEmpty());
        QCOMPARE(store().macro(0), MacroBank::Macro{});
    }

    void helpLinesInsertTheirTags() {
        QCOMPARE(MacroEditor::helpLines().size(), 35);
        // The help entry at index 23 maps to the file tag, while the entry at index 2 has none.
        QCOMPARE(MacroEditor::tagOfHelpLine(MacroEditor::helpLines().at(23)),
                 QStringLiteral("<file filename>"));
        QVERIFY(MacroEditor::tagOfHelpLine(MacroEditor::helpLines().at(2)).isEmpty());
        emit bar_->editRequested(0);
        MacroEditor* editor = macros_->editor();
        editor->insertTag("<mycall>");  // nothing remembered: at the start of an empty text
        QCOMPARE(editor->textBox()->toPlainText(), QStringLiteral("<mycall>"));
        editor->insertTag("<enter>");
        QCOMPARE(editor->textBox()->toPlainText(), QStringLiteral("<mycall><enter>"));
        editor->textBox()->setPlainText("ab");  // shorter than the remembered caret
        editor->insertTag("<stop>");
        QCOMPARE(editor->textBox()->toPlainText(), QStringLiteral("ab<stop>"));
        editor->textBox()->setPlainText(QString(600, u'x'));
        // Pasted text is cut at kContentsWidth, the text width MacroSetFile uses.
        QCOMPARE(editor->textBox()->toPlainText().size(), MacroSetFile::kContentsWidth);
        QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    }

    void setFilesLoadIntoStoreAndLabel() {
        MacroSetFile::Macros macros{};
        macros[0] = {"CQ", "<start>cq<stop>"};
        macros[23] = {"Last", "73"};
        QVERIFY(MacroSetFile::save(dir_.filePath("MacroBank/Contest.txt"), macros, nullptr));
        // loadSet copies every macro of the file into the store. It keeps the file name without
        // extension as the set name and shows that name on the bar.
        QVERIFY(macros_->loadSet(dir_.filePath("MacroBank/Contest.txt"), true));
        QCOMPARE(bar_->setNameLabel()->text(), QStringLiteral("Contest"));
        QCOMPARE(store().setFileName(), QStringLiteral("Contest"));
        QCOMPARE(store().macro(23), (MacroBank::Macro{"Last", "73"}));
        QCOMPARE(bar_->macroButton(0)->text(), QStringLiteral("CQ"));

        // A text file picked by mistake changes nothing.
        QFile wrong(dir_.filePath("MacroBank/notes.txt"));
        QVERIFY(wrong.open(QIODevice::WriteOnly));
        wrong.write("just some notes\n");
        wrong.close();
        // A wrong-size file brings up a message box. The store keeps its earlier set name and
        // macros.
        answerModals<QMessageBox>({[](QMessageBox* box) { box->accept(); }});
        QVERIFY(!macros_->loadSet(wrong.fileName(), true));
        QCOMPARE(store().setFileName(), QStringLiteral("Contest"));
        QCOMPARE(store().macro(0).title, QStringLiteral("CQ"));
    }

    void sendingAFileTwiceSendsItTwice() {
        QFile file(dir_.filePath("Textfiles/brag.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("rig: homebrew\r\nant: dipole\r\n");
        file.close();
        macros_->Send_File(file.fileName());
        macros_->Send_File(file.fileName());
        // Each send wraps the file in start and stop markers, turns each CRLF into a carriage
        // return and adds one more at the end. The second call sends the same text again.
        const QString once = "'start'rig: homebrew\rant: dipole\r'stop'\r";
        QCOMPARE(sent_, (QStringList{once, once}));
    }

    void autoCqAsksForTheKeyUntilItIsValid() {
        QCheckBox tickBox("Auto CQ on");
        QLineEdit counter("3"), pause("5");
        QTimer timer2;
        QList<int> sent;
        // The controller gets the tick box, count box, pause box and timer, then callbacks for the
        // signal and squelch (0 and 25), one returning false, one that sends a macro by index, and
        // one that does nothing.
        AutoCqController autoCq({&tickBox, &counter, &pause, &timer2},
                                [] { return std::make_pair(0, 25); }, [] { return false; },
                                [&](int index) { sent.append(index); }, [] {}, nullptr);
        QString announced;
        // Ticking the box asks for the key: 4 and x are each refused and asked again, and 7 is
        // taken.
        answerModals<QInputDialog>({[](QInputDialog* d) { d->setTextValue("4"); d->accept(); },
                                    [](QInputDialog* d) { d->setTextValue("x"); d->accept(); },
                                    [](QInputDialog* d) { d->setTextValue("7"); d->accept(); }});
        // The message-box answer is armed from the event loop, which first runs inside the dialog
        // that the click below opens.
        QTimer::singleShot(0, [&] {
            answerModals<QMessageBox>({[&](QMessageBox* box) {
                announced = box->text();
                box->accept();
            }});
        });
        tickBox.click();
        QVERIFY(tickBox.isChecked());
        QCOMPARE(announced, QStringLiteral("Auto CQ is ON and will start when you push your F7 button"));
        // F7 becomes macro index 2.
        QCOMPARE(autoCq.state().cqMacro(), 2);

        // The manual call and its end start timer2. Five ticks at pause 5 send macro 2 once and
        // stop the timer.
        autoCq.macroPressed();
        autoCq.transmissionEnded();
        QVERIFY(timer2.isActive());
        for (int s = 0; s < 5; ++s) {
            autoCq.tick();
        }
        QCOMPARE(sent, QList<int>{2});
        QVERIFY(!timer2.isActive());
        autoCq.transmissionEnded();
        autoCq.abort();  // Esc during the pause: no call follows
        QVERIFY(!timer2.isActive());
        // Abort puts callCount back to 1 after the call the timer made.
        QCOMPARE(autoCq.state().callCount(), 1);
    }
};

QTEST_MAIN(MacroWindowsTest)
#include "test_macro_windows.moc"
