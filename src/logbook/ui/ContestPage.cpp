/*
 * The Contest tab page, which drives the shared ContestLog object it is given. The two buttons
 * open a file dialog and then call newContestLog or continueOnLog, which both go through opened().
 * opened() either emits failed or shows the log's label and calls refresh, which rebuilds the list
 * and count from the file. Every command emits finished when done, so focus can return to the
 * typing box.
 */
#include "logbook/ui/ContestPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QPlainTextEdit>

#include "core/ProgramFolder.h"
#include "logbook/ContestLog.h"
#include "logbook/Logbook.h"
#include "logbook/QsoLogging.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

namespace {
const QString kFilter = QStringLiteral("Log files (*.log)");
}

ContestPage::ContestPage(ContestLog& contest, QWidget* parent) : QWidget(parent), contest_(contest) {
    setObjectName(QStringLiteral("ContestPage"));
    setAccessibleName(QStringLiteral("Contest"));
    // The page takes the height the QSO Info page sets; it never makes the tab strip taller.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    contestMode = tick(QStringLiteral("Cmode"), QStringLiteral("Contestmode"));
    newLog = button(QStringLiteral("Command3"), QStringLiteral("New Contestlog"));
    continueLog = button(QStringLiteral("Command24"), QStringLiteral("Continue on log"));
    logName = label(QStringLiteral("Label15"), QString());
    logName->setAccessibleName(QStringLiteral("Contest log"));
    logCount = label(QStringLiteral("Label22"), QStringLiteral("0"));
    logCount->setAccessibleName(QStringLiteral("Contest QSOs"));
    list = named(new QPlainTextEdit, QStringLiteral("Text10"), QStringLiteral("Contest log list"));
    list->setReadOnly(true);
    list->setFocusPolicy(Qt::NoFocus);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    rules = named(new QComboBox, QStringLiteral("ContestRules"),
                  QStringLiteral("Choose contest rules"));
    rules->setPlaceholderText(QStringLiteral("Choose contest rules"));
    rules->setFocusPolicy(Qt::TabFocus);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setVerticalSpacing(3);
    layout->addWidget(contestMode, 0, 0);
    layout->addWidget(rules, 0, 1);
    layout->addWidget(newLog, 1, 0);
    layout->addWidget(continueLog, 1, 1);
    layout->addWidget(logName, 2, 0);
    layout->addWidget(logCount, 2, 1);
    // The list spans rows 0 to 3 of column 2; the column stretch gives it all spare width and the
    // row stretch on row 3 keeps the controls packed at the top.
    layout->addWidget(list, 0, 2, 4, 1);
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(3, 1);

    connect(contestMode, &QCheckBox::clicked, this, &ContestPage::contestModeClicked);
    connect(newLog, &QPushButton::clicked, this, &ContestPage::chooseNewLog);
    connect(continueLog, &QPushButton::clicked, this, &ContestPage::chooseExistingLog);
}

QString ContestPage::folder() const {
    return ProgramFolder::filePath(QStringLiteral("ContestLog"));
}

void ContestPage::chooseNewLog() {
    // The list is emptied before the dialog opens, so it stays empty when the dialog is cancelled;
    // the suggested name is today's ContestLog::defaultFileName inside the ContestLog folder.
    list->clear();
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("New Contestlog."),
        QDir(folder()).filePath(ContestLog::defaultFileName(QDate::currentDate())), kFilter);
    if (!path.isEmpty()) {
        newContestLog(path);
    }
    // finished is emitted whether or not a file was chosen.
    emit finished();
}

void ContestPage::chooseExistingLog() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Open Contestlog."), folder(), kFilter);
    if (!path.isEmpty()) {
        continueOnLog(path);
    }
    emit finished();
}

bool ContestPage::newContestLog(const QString& path) {
    return opened(contest_.create(path),
                  QStringLiteral("The contest log %1 cannot be written.").arg(path));
}

bool ContestPage::continueOnLog(const QString& path) {
    return opened(contest_.open(path),
                  QStringLiteral("The contest log %1 does not exist.").arg(path));
}

// On failure only the signal goes out; the caption and count keep what they showed.
bool ContestPage::opened(bool ok, const QString& failure) {
    if (!ok) {
        emit failed(failure);
        return false;
    }
    setCaption(logName, contest_.label());
    refresh();
    return true;
}

void ContestPage::contestModeClicked(bool on) {
    // The tick shows what setContestMode returns rather than the click, so a refused switch puts
    // the box back.
    contestMode->setChecked(contest_.setContestMode(on));
    // Turning off empties the list, caption and count; turning on leaves them alone until a log is
    // created or opened.
    if (!on) {
        list->clear();
        setCaption(logName, QString());
        logCount->setText(QStringLiteral("0"));
    }
    emit finished();
}

void ContestPage::refresh() {
    list->clear();
    // With no open contest log the list stays empty and the count keeps its previous text.
    if (!contest_.isOpen()) {
        return;
    }
    list->setPlainText(
        contest_log_list(contest_.path()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The count is read anew from the file through Logbook each time rather than kept here.
    logCount->setText(QString::number(Logbook(contest_.path()).count()));
}
