/*
 * The Last QSOs tab page: a read-only fixed-font box with the logbook's three newest contacts and
 * a record-count label below it. refresh fills both from a logbook path.
 */
#include "logbook/ui/LastQsosPage.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "logbook/Logbook.h"
#include "logbook/QsoLogging.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

LastQsosPage::LastQsosPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LastQsosPage"));
    setAccessibleName(QStringLiteral("Last QSOs"));
    // The page takes the height the QSO Info page sets; it never makes the tab strip taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    box = named(new QPlainTextEdit, QStringLiteral("LastQsos"), QStringLiteral("Last three QSOs"));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    count = label(QStringLiteral("LastQsoCount"), QStringLiteral("0"));
    count->setAccessibleName(QStringLiteral("QSOs in log"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(box, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(label(QStringLiteral("LastQsoCountCaption"), QStringLiteral("QSOs in log")));
    row->addWidget(count);
    row->addStretch(1);
    layout->addLayout(row);
}

void LastQsosPage::refresh(const QString& logbookPath) {
    // The box is refilled from scratch on each call, with the \r\n line ends turned into \n.
    box->setPlainText(last_three_qsos(logbookPath).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const int records = Logbook(logbookPath).count();
    // With fewer than three records the label keeps its previous text, which stays "0" until a
    // refresh first finds three or more.
    if (records >= 3) {
        count->setText(QString::number(records));
    }
}
