/*
 * Drives the Logview and EditLog windows through their buttons, keys and mouse, against a
 * three-contact logbook that init writes before each test. Modal message boxes are answered by
 * answerNextBox, a polling timer that must be armed before the click that raises the box. child
 * finds widgets by object name and aborts the run when one is missing. Each test builds a fresh
 * Logview from session_, so views, sort state and editors do not carry over between tests.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "ReviewFixture.h"
#include "core/Session.h"
#include "lists/CountryList.h"
#include "review/LogViewModel.h"
#include "review/ui/EditLog.h"
#include "review/ui/Logview.h"

namespace {

// Answers the next message box with `button` as soon as it is shown, and keeps its text and
// object name.
struct BoxAnswer {
    // Filled in by the timer once it finds a box; stays empty if no box appeared.
    QString text;
    QString name;
};
// Polls every 5 ms for the active modal widget, because the box runs its own event loop inside the
// click. The result is shared with the lambda, so the caller can read the text after click()
// returns. The timer stops and deletes itself once it has answered a box.
std::shared_ptr<BoxAnswer> answerNextBox(QMessageBox::StandardButton button) {
    auto answer = std::make_shared<BoxAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, button] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answer->text = box->text();
            answer->name = box->objectName();
            timer->stop();
            timer->deleteLater();
            // Text and name are copied before the click, because the click ends the box's dialog.
            box->button(button)->click();
        }
    });
    timer->start();
    return answer;
}

template <class T>
T* child(QObject* parent, const char* name) {
    // qFatal stops the whole run, so a renamed widget is reported by its name instead of as a null
    // pointer later on.
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("missing %s", name);
    return found;
}

// A double-click on a cell as the operator makes it: press, release, then the second press.
void doubleClickCell(QTableView* grid, int row, int column) {
    // Aims at the centre of the cell's visual rectangle, in viewport coordinates, where a table
    // view receives its mouse events.
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class TestReviewWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Runs before each test. The Session's station and log file name point the viewer at
        // XY1AB.dat, and of the three contacts two share one entity and only the first has an
        // e-mail and an IOTA.
        folder_ = std::make_unique<ReviewFolder>();
        session_ = Session{};
        session_.station.callsign = QStringLiteral("XY1AB");
        session_.station.name = QStringLiteral("Ann");
        session_.station.locator = QStringLiteral("JO65HP");
        session_.logFileName = QStringLiteral("XY1AB.dat");
        logContacts(folder_->logbook(), {{"OZ1ABC", kOz, "Ole", "ole@example.dk", "EU029"},
                                         {"DL2XY", kDl, "Hans"},
                                         {"OZ9ZZ", kOz, "Kim"}});
    }
    // Releases the folder after each test so the next init starts afresh.
    void cleanup() { folder_.reset(); }

    void viewerShowsTheViewsAndSorts() {
        Logview view(session_);
        QCOMPARE(view.objectName(), QStringLiteral("Logview"));
        QCOMPARE(view.windowTitle(), QStringLiteral("LogView"));
        // Object names and captions the viewer is expected to keep; each accessible name must
        // match its caption.
        const QList<QPair<const char*, const char*>> buttons = {
            {"Command5", "Full Log"},   {"Command7", "DXCC"},        {"Command11", "IOTA"},
            {"Command8", "Email List"}, {"Command9", "WWL List"},    {"Command6", "Sort"},
            {"Command2", "Html"},       {"Command12", "Export Log"}, {"Command13", "Send Mail"},
            {"Command1", "Konverter"}};
        for (const auto& [name, caption] : buttons) {
            auto* b = child<QPushButton>(&view, name);
            QCOMPARE(b->text(), QLatin1String(caption));
            QCOMPARE(b->accessibleName(), QLatin1String(caption));
        }
        // Only the presence of Command10 is checked here, not its caption.
        QVERIFY(child<QPushButton>(&view, "Command10"));
        QCOMPARE(child<QPushButton>(&view, "Command2")->toolTip(),
                 QStringLiteral("Shows the log of selected STYLE in explorer."));
        auto* grid = child<QTableView>(&view, "Flex1");
        QCOMPARE(grid->toolTip(), QStringLiteral("Click on yellow box in each colum, to sort."));

        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(grid->model()->rowCount(), 3);
        // Widths set in twips become pixels through twips() at the grid's logical DPI.
        QCOMPARE(grid->columnWidth(0), twips(1000, grid));
        QCOMPARE(grid->columnWidth(13), twips(3000, grid));

        // Choose the Callsign column by its title cell, then "Sort" twice.
        QTest::mouseClick(grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grid->horizontalHeader()->sectionViewportPosition(1) + 5, 5));
        // The click lands 5 pixels inside header section 1, which makes Callsign the viewer's
        // current column.
        QCOMPARE(view.currentColumn(), 1);
        auto* sort = child<QPushButton>(&view, "Command6");
        sort->click();
        // The first Sort is ascending and the second descending, so the top row changes between
        // them.
        QCOMPARE(view.model()->cell(1, 1), QStringLiteral("DL2XY"));
        QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Callsign *"));
        sort->click();
        QCOMPARE(view.model()->cell(1, 1), QStringLiteral("OZ9ZZ"));

        child<QPushButton>(&view, "Command7")->click();
        auto* count = child<QLabel>(&view, "Label1");
        const int total = CountryList::count(folder_->path("Lister/Country.lst"));
        QVERIFY(total > 300);
        // Label1 shows the entities found over the number of entries in the country list, which is
        // expected to exceed 300.
        QCOMPARE(count->text(), QStringLiteral("2/%1").arg(total));
        QCOMPARE(grid->model()->rowCount(), 2);
        // A QSO logged while the viewer is open shows at once, and the count follows.
        logContacts(folder_->logbook(), {{"G3ABC", "G     EU England"}});
        QTRY_COMPARE(count->text(), QStringLiteral("3/%1").arg(total));

        child<QPushButton>(&view, "Command11")->click();
        // Only one record has an IOTA reference. Switching to IOTA is also expected to rewrite the
        // report file in the IotaView layout.
        QCOMPARE(count->text(), QStringLiteral("1"));
        QVERIFY(fileBytes(Logview::reportPath()).contains("IOTA  DXCC"));

        child<QPushButton>(&view, "Command5")->click();
        // Four rows now, counting the contact added above, and the marker is back on column 0.
        QCOMPARE(grid->model()->rowCount(), 4);
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("QSO # *"));
    }

    // "Html" writes Log.html for the view style and asks the desktop to open it; the lists
    // without a report disable it.
    void htmlOpensTheReport() {
        Logview view(session_);
        QList<QUrl> opened;
        // The opener records URLs instead of asking the desktop to open them.
        view.setUrlOpener([&](const QUrl& url) {
            opened << url;
            return true;
        });
        view.show();
        auto* html = child<QPushButton>(&view, "Command2");
        child<QPushButton>(&view, "Command7")->click();
        html->click();
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(folder_->path("Log.html"))}));
        const QByteArray page = fileBytes(folder_->path("Log.html"));
        QVERIFY(page.startsWith("<BODY LINK=#00FF00 VLINK=#008000 ALINK=#FF0000>\r\n"));
        QVERIFY(page.contains("\r\nLogView XY1AB / Ann\r\n"));
        QVERIFY(page.contains("\r\n2 DXCC's\r\n"));

        child<QPushButton>(&view, "Command8")->click();
        QVERIFY(!html->isEnabled());
        child<QPushButton>(&view, "Command9")->click();
        QVERIFY(!html->isEnabled());
        child<QPushButton>(&view, "Command5")->click();
        // The Email and WWL lists disable Html. Full Log enables it again, and the next click
        // writes the full-log report over the same Log.html.
        QVERIFY(html->isEnabled());
        html->click();
        QCOMPARE(opened.size(), 2);
        QVERIFY(fileBytes(folder_->path("Log.html")).contains("\r\nFull Log - XY1AB / Ann\r\n"));
    }

    void exportAsksThenWritesInQsoOrder() {
        Logview view(session_);
        view.show();
        auto* grid = child<QTableView>(&view, "Flex1");
        // Sets the sort column directly; Sort then orders the grid by callsign.
        view.setCurrentColumn(1);
        child<QPushButton>(&view, "Command6")->click();  // sorted by callsign
        // Each round the export must write QSO order although the grid is sorted by callsign, and
        // a repeated export must not flip it to descending.
        for (int round = 0; round < 2; ++round) {
            auto answer = answerNextBox(QMessageBox::Ok);
            child<QPushButton>(&view, "Command12")->click();
            QCOMPARE(answer->text, QStringLiteral("This will export your log as a ; separated "
                                                  "textfile, located in LOGDATA dir"));
            const QList<QByteArray> lines =
                fileBytes(folder_->path("LogData/XY1AB.txt")).split('\n');
            QCOMPARE(lines.size(), 5);  // 4 lines and the empty rest after the last CR LF
            QVERIFY(lines.at(0).startsWith("QSO # *;Callsign;"));
            QVERIFY(lines.at(1).startsWith("0001;OZ1ABC;"));
            QVERIFY(lines.at(3).startsWith("0003;OZ9ZZ;"));
            for (int i = 0; i < 4; ++i) {
                QVERIFY(lines.at(i).endsWith('\r'));
                // 13 semicolons for 14 fields on every line, the title line included; no cell here
                // contains ";".
                QCOMPARE(lines.at(i).count(';'), 13);
            }
        }
        // After the export the grid's current cell is expected at the top-left.
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 0));
    }

    // Row actions act on contacts only: a DXCC row, or no row at all, does nothing.
    void rowActionsTakeTheQsoOfTheRow() {
        Logview view(session_);
        QSignalSpy mail(&view, &Logview::sendMailRequested);
        QSignalSpy callbook(&view, &Logview::callbookLookupRequested);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* grid = child<QTableView>(&view, "Flex1");
        auto* sendMail = child<QPushButton>(&view, "Command13");
        // With no current index, Send Mail emits nothing.
        grid->selectionModel()->clearCurrentIndex();
        sendMail->click();  // no current row
        QCOMPARE(mail.count(), 0);

        // Qt row 1 is the second record, QSO 2; the column chosen does not matter. Command10 sends
        // the QSO number together with the row's callsign.
        grid->setCurrentIndex(grid->model()->index(1, 3));
        sendMail->click();
        child<QPushButton>(&view, "Command10")->click();
        QCOMPARE(mail.count(), 1);
        QCOMPARE(mail.at(0).at(0).toInt(), 2);
        QCOMPARE(callbook.count(), 1);
        QCOMPARE(callbook.at(0).at(0).toInt(), 2);
        QCOMPARE(callbook.at(0).at(1).toString(), QStringLiteral("DL2XY"));
        QCOMPARE(view.selectedQso(), 2);

        child<QPushButton>(&view, "Command7")->click();
        // In the DXCC view rows are entities, so neither Send Mail nor a double-click acts: the
        // mail count stays 1 and no editor opens.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        sendMail->click();
        doubleClickCell(grid, 0, 0);
        QCOMPARE(mail.count(), 1);
        QVERIFY(!view.editor());
    }

    // A double-click opens the editor for the QSO of the row; a callsign typed in the grid
    // and "Save and Exit" answered Yes rewrite exactly that record, and the viewer shows it.
    void editorRewritesExactlyOneRecord() {
        Logview view(session_);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto* grid = child<QTableView>(&view, "Flex1");
        view.setCurrentColumn(1);
        child<QPushButton>(&view, "Command6")->click();  // DL2XY (QSO 2) now on top
        // Qt row 0 is the top data row after sorting, so the double-click opens QSO 2, not the
        // first record of the file.
        doubleClickCell(grid, 0, 1);
        EditLog* editor = view.editor();
        QVERIFY(editor);
        QCOMPARE(view.selectedQso(), 2);
        QCOMPARE(editor->objectName(), QStringLiteral("EditLog"));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Edit Log"));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        auto* table = child<QTableWidget>(editor, "Flex1");
        auto* indtast = child<QLineEdit>(editor, "Indtast");
        auto* combo = child<QComboBox>(editor, "Combo1");
        // 20 rows, with labels in column 0 and values in column 1; row 0 shows the QSO number and
        // row 2 the callsign.
        QCOMPARE(table->rowCount(), 20);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("QSO # - 0002"));
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("DL2XY"));
        QCOMPARE(table->item(0, 0)->background().color(), QColor(255, 255, 0));

        // Typing on the callsign row starts the overlay editor with the key alone.
        table->setCurrentCell(2, 1);
        table->setFocus();
        QTest::keyClick(table, Qt::Key_S);
        QVERIFY(indtast->isVisible());
        QCOMPARE(indtast->text(), QStringLiteral("S"));
        // The overlay line edit sits exactly over the cell and takes its accessible name from the
        // row.
        QCOMPARE(indtast->geometry(), table->visualItemRect(table->item(2, 1)));
        QCOMPARE(indtast->accessibleName(), QStringLiteral("Callsign"));
        QTest::keyClicks(indtast, "m5abc");
        // Typed text is upper-cased, so the first key and "m5abc" make SM5ABC.
        QCOMPARE(indtast->text(), QStringLiteral("SM5ABC"));
        QTest::keyClick(indtast, Qt::Key_Return);
        QVERIFY(!indtast->isVisible());
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("SM5ABC"));
        QVERIFY(table->item(10, 1)->text().startsWith(QStringLiteral("SM    EU Sweden")));
        // Return commits the value, fills row 10 with the entity of the new callsign and moves the
        // cursor down one row.
        QCOMPARE(table->currentRow(), 3);

        // Enter on the band row opens the list from Band.lst, first line chosen.
        table->setCurrentCell(7, 1);
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->currentIndex(), 0);
        // Each list line reads band;mode;frequency. The second line fills row 7 with band and mode
        // joined and row 8 with the frequency, then moves the cursor to row 8.
        QCOMPARE(combo->currentText(), QStringLiteral("160m;PSK31;1838.150"));
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Return);
        QVERIFY(!combo->isVisible());
        QCOMPARE(table->item(7, 1)->text(), QStringLiteral("80mPSK31"));
        QCOMPARE(table->item(8, 1)->text(), QStringLiteral("3580.150"));
        QCOMPARE(table->currentRow(), 8);

        // Rows that follow others never start an edit.
        table->setCurrentCell(10, 1);
        QTest::keyClick(table, Qt::Key_X);
        QVERIFY(!indtast->isVisible());

        // Taken before the save, to check that only one record's bytes change.
        const QByteArray before = fileBytes(folder_->logbook());
        QSignalSpy saved(editor, &EditLog::saved);
        auto answer = answerNextBox(QMessageBox::Yes);
        child<QPushButton>(editor, "Command1")->click();
        QCOMPARE(answer->text, QStringLiteral("Sure to save changes????"));
        QCOMPARE(saved.count(), 1);
        QTRY_VERIFY(!view.editor());  // closed and gone
        const QByteArray after = fileBytes(folder_->logbook());
        QCOMPARE(after.size(), before.size());
        // Records are 350 bytes here: QSO 2 spans bytes 350 to 699, and everything before and
        // after it must stay the same.
        QCOMPARE(after.left(350), before.left(350));
        QCOMPARE(after.mid(700), before.mid(700));
        const LogRecord r = LogRecord::fromBytes(after.constData() + 350);
        QCOMPARE(r.trimmed(LogField::Callsign), QStringLiteral("SM5ABC"));
        QCOMPARE(r.trimmed(LogField::Band), QStringLiteral("80mPSK31"));
        // An untouched field, the name, must survive the rewrite.
        QCOMPARE(r.trimmed(LogField::Name), QStringLiteral("Hans"));
        // The viewer is still sorted by callsign after it reloads, so the rewritten record moves
        // down to row 3.
        QTRY_COMPARE(view.model()->cell(1, 1), QStringLiteral("OZ1ABC"));  // still sorted
        QCOMPARE(view.model()->cell(3, 1), QStringLiteral("SM5ABC"));
    }

    void editorSavesNothingOnNo() {
        Logview view(session_);
        view.show();
        // openEditor takes a QSO number directly, here the third record.
        view.openEditor(3);
        EditLog* editor = view.editor();
        QVERIFY(editor);
        editor->show();
        auto* table = child<QTableWidget>(editor, "Flex1");
        table->setCurrentCell(3, 1);
        QTest::keyClick(table, Qt::Key_Space);  // starts with the present value
        QCOMPARE(editor->textEditor()->text(), QStringLiteral("Kim"));
        QTest::keyClicks(editor->textEditor(), "berly");
        QTest::keyClick(editor->textEditor(), Qt::Key_Return);
        QCOMPARE(table->item(3, 1)->text(), QStringLiteral("Kimberly"));
        const QByteArray before = fileBytes(folder_->logbook());
        // The returned answer is not read; the timer still presses No.
        answerNextBox(QMessageBox::No);
        child<QPushButton>(editor, "Command1")->click();
        QTRY_VERIFY(!view.editor());
        // After No the editor still closes, and the logbook must be byte for byte as before.
        QCOMPARE(fileBytes(folder_->logbook()), before);
    }

    void converterWritesTheNewLayout() {
        // Three records of the old 335-byte layout.
        QFile old(folder_->logbook());
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Each old record is 335 blanks with a callsign at offset 20 and a band at offset 120.
        QByteArray record(335, ' ');
        record.replace(20, 6, "OZ1ABC");
        record.replace(120, 3, "20m");
        for (int i = 0; i < 3; ++i) old.write(record);
        old.close();
        Logview view(session_);
        auto answer = answerNextBox(QMessageBox::Ok);
        child<QPushButton>(&view, "Command1")->click();
        QCOMPARE(answer->text, QStringLiteral("OK"));
        const QByteArray converted = fileBytes(folder_->path("LogData/Tavrin.new"));
        // Three records in the new layout take 1050 bytes, 350 each. The third starts at 700, and
        // its band field is padded to 20 characters.
        QCOMPARE(converted.size(), 1050);
        QCOMPARE(LogRecord::fromBytes(converted.constData() + 700).field(LogField::Band),
                 QStringLiteral("20m").leftJustified(20));
        // 3 × 335 = 1005 bytes, the size of the old file.
        QCOMPARE(fileBytes(folder_->logbook()).size(), 1005);  // the logbook stays as it was
    }

private:
    // There are 1440 twips to an inch, so 1000 twips at 96 DPI is 1000 / 1440 × 96 ≈ 66.67, which
    // rounds to 67 pixels.
    static int twips(int value, QWidget* w) { return qRound(value / 1440.0 * w->logicalDpiX()); }

    // Recreated in init and released in cleanup, so each test gets its own folder.
    std::unique_ptr<ReviewFolder> folder_;
    Session session_;
};

QTEST_MAIN(TestReviewWindows)
#include "test_review_windows.moc"
