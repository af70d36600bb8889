#include "radio/operating/OperatingFiles.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "core/ProgramFolder.h"
#include "radio/model/OperatingRules.h"
#include "radio/operating/TypingBox.h"

namespace {
// A save dialog of the program's own (the same on every desktop), asking before it replaces
// a file. Returns the chosen path, empty on cancel.
QString askSavePath(QWidget* parent, const QString& objectName, const QString& title,
                    const QString& folder, const QString& filter, const QString& suffix,
                    const QString& proposed = QString()) {
    QFileDialog dialog(parent, title, ProgramFolder::filePath(folder), filter);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
}  // namespace

OperatingFiles::OperatingFiles(const Controls& controls, TypingBox& typing, QObject* parent)
    : QObject(parent), c_(controls), typing_(typing) {
    connect(c_.saveTrx, &QAbstractButton::clicked, this, &OperatingFiles::saveReceiveText);
}

void OperatingFiles::saveReceiveText() {
    const QString path = askSavePath(c_.window, QStringLiteral("SaveTrxDialog"),
                                     QStringLiteral("Save TRX Window"), QStringLiteral("Saved"),
                                     QStringLiteral("TRX files (*.txt)"), QStringLiteral("txt"));
    if (!path.isEmpty()) {
        QFile file(path);
        QString text = c_.saveText->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        const QString header = OperatingRules::savedTextHeader(QDateTime::currentDateTimeUtc()) +
                               QStringLiteral("\r\n");
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write((header + text).toLatin1()) < 0) {
            QMessageBox::warning(c_.window, QStringLiteral("Save TRX Window"),
                                 QStringLiteral("The text could not be saved to %1: %2")
                                     .arg(file.fileName(), file.errorString()));
        }
    }
    typing_.focus();
}

void OperatingFiles::captureWindow() {
    const QPixmap picture = c_.window->grab();
    const QString path = askSavePath(
        c_.window, QStringLiteral("CaptureDialog"), QString(), QStringLiteral("Captures"),
        QStringLiteral("Jpeg Image (*.jpg)"), QStringLiteral("jpg"),
        OperatingRules::captureFileName(typing_.box()->text(), QDate::currentDate()));
    if (!path.isEmpty() && !picture.save(path, "JPG"))
        QMessageBox::warning(c_.window, QStringLiteral("Capture"),
                             QStringLiteral("The picture could not be saved to %1").arg(path));
    typing_.focus();
}
