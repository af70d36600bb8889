#include "radio/ui/EditBand.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QVBoxLayout>

#include "radio/model/BandList.h"

const QString EditBand::kCaption = QStringLiteral("Edit Band freq.");

EditBand::EditBand(BandLists* bandLists, QWidget* focusTarget, QWidget* parent)
    : QWidget(parent, Qt::Window),
      bandLists_(bandLists),
      focusTarget_(focusTarget),
      text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("EditBand"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setAccessibleName(kCaption);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(text_);
    resize(420, 360);

    text_->setPlainText(BandFile::editorText(BandFile::path(bandLists_->programFolder())));
    connect(text_, &QPlainTextEdit::textChanged, this, &EditBand::markChanged);
}

void EditBand::markChanged() {
    changed_ = true;
    setWindowTitle(kCaption + QStringLiteral(" *"));
}

void EditBand::closeEvent(QCloseEvent* event) {
    if (changed_ && QMessageBox::question(this, kCaption, QStringLiteral("Save changes ?"),
                                          QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        if (!save()) {
            event->ignore();  // keep the window and the edits when the file cannot be written
            return;
        }
    }
    changed_ = false;
    if (focusTarget_) {
        focusTarget_->activateWindow();
        focusTarget_->setFocus();
    }
    event->accept();
}

bool EditBand::save() {
    QString text = text_->toPlainText().trimmed();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text += QStringLiteral("\r\n");

    const QString path = BandFile::path(bandLists_->programFolder());
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toLatin1()) < 0 || !file.commit()) {
        QMessageBox::warning(this, kCaption,
                             QStringLiteral("The band list could not be saved to %1: %2")
                                 .arg(file.fileName(), file.errorString()));
        return false;
    }
    const QString error = bandLists_->LoadBandList();
    if (!error.isEmpty())
        QMessageBox::warning(this, kCaption, error);
    return true;
}
