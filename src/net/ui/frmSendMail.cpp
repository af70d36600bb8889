#include "net/ui/frmSendMail.h"

#include <QCloseEvent>
#include <QDate>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/ProgramFolder.h"
#include "core/SettingsStore.h"
#include "net/NetSettings.h"
#include "net/QslMail.h"
#include "net/SecretStore.h"
#include "net/SmtpClient.h"
#include "net/UUencode.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

frmSendMail::frmSendMail(const LogRecord& record, int qsoNumber, const StationProfile& station,
                         QWidget* parent)
    : QWidget(parent),
      txtHost(box(QStringLiteral("txtHost"), QStringLiteral("SMTP Host:"))),
      txtSender(box(QStringLiteral("txtSender"), QStringLiteral("Your e-mail address:"))),
      txtRecipient(box(QStringLiteral("txtRecipient"), QStringLiteral("Recipient e-mail address:"))),
      txtSubject(box(QStringLiteral("txtSubject"), QStringLiteral("Subject:"))),
      txtUser(box(QStringLiteral("txtUser"), QStringLiteral("SMTP user:"))),
      txtPassword(box(QStringLiteral("txtPassword"), QStringLiteral("Password:"))),
      txtMessage(named(new QPlainTextEdit, QStringLiteral("txtMessage"), QStringLiteral("Message"))),
      lstAttachments(named(new QListWidget, QStringLiteral("lstAttachments"),
                           QStringLiteral("Attach files"))),
      cmdAddFile(button(QStringLiteral("cmdAddFile"), QStringLiteral("&Add..."))),
      cmdRemove(button(QStringLiteral("cmdRemove"), QStringLiteral("&Remove"))),
      cmdSend(button(QStringLiteral("cmdSend"), QStringLiteral("&Send message"))),
      cmdNew(button(QStringLiteral("cmdNew"), QStringLiteral("&New Message"))),
      cmdClose(button(QStringLiteral("cmdClose"), QStringLiteral("&Close"))),
      lblStatus(label(QStringLiteral("lblStatus"), QString())),
      client_(new SmtpClient(this)),
      secrets_(new SecretStore(this)),
      settingsApplication_(operatorApplicationName(station.callsign.trimmed())) {
    setObjectName(QStringLiteral("frmSendMail"));
    setWindowTitle(QStringLiteral("Simple Mail Sender"));
    setAccessibleName(windowTitle());
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setToolTip(
        QStringLiteral("Empty: the password kept in the desktop's secret store is used"));
    lblStatus->setAccessibleName(QStringLiteral("Notes"));
    lblStatus->setWordWrap(true);
    txtMessage->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    const QslMail mail = QslMail::compose(record, qsoNumber, station, QDate::currentDate(),
                                          ProgramFolder::path());
    txtHost->setText(mail.host);
    txtSender->setText(mail.sender);
    txtRecipient->setText(mail.recipient);
    txtSubject->setText(mail.subject);
    txtMessage->setPlainText(QString(mail.message).replace(QStringLiteral("\r\n"), "\n"));
    lstAttachments->addItems(mail.attachments);
    txtUser->setText(NetSettings::read(settingsApplication_, NetSettings::kSmtpUserKey));

    auto* fields = new QGridLayout;
    int row = 0;
    for (QLineEdit* field : {txtHost, txtUser, txtPassword, txtSender, txtRecipient, txtSubject}) {
        auto* caption = label(field->objectName() + QStringLiteral("Caption"),
                              field->accessibleName());
        caption->setBuddy(field);
        fields->addWidget(caption, row, 0);
        fields->addWidget(field, row++, 1);
    }
    auto* attachFrame =
        ControlFactory::frame(QStringLiteral("fraAttach"), QStringLiteral("Attach files"));
    auto* attach = new QGridLayout(attachFrame);
    attach->addWidget(lstAttachments, 0, 0, 2, 1);
    attach->addWidget(cmdAddFile, 0, 1);
    attach->addWidget(cmdRemove, 1, 1, Qt::AlignTop);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSend);
    buttons->addWidget(cmdNew);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(txtMessage, 1);
    layout->addWidget(attachFrame);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);
    resize(640, 620);

    connect(cmdSend, &QPushButton::clicked, this, &frmSendMail::send);
    connect(cmdNew, &QPushButton::clicked, this, [this] {
        txtRecipient->clear();
        txtSubject->clear();
        txtMessage->clear();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdAddFile, &QPushButton::clicked, this, &frmSendMail::addFile);
    connect(cmdRemove, &QPushButton::clicked, this, [this] {
        if (auto* item = lstAttachments->currentItem(); item && item->isSelected()) {
            delete item;
        }
    });
    connect(client_, &SmtpClient::sent, this, &frmSendMail::onSent);
    connect(client_, &SmtpClient::smtpError, this, &frmSendMail::onSmtpError);
    connect(client_, &SmtpClient::socketError, this, &frmSendMail::onSocketError);
}

frmSendMail::~frmSendMail() = default;

frmSendMail* frmSendMail::open(const LogRecord& record, int qsoNumber,
                               const StationProfile& station, QWidget* parent) {
    auto* window = new frmSendMail(record, qsoNumber, station, parent);
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

void frmSendMail::setSettingsApplication(const QString& application) {
    settingsApplication_ = application;
    txtUser->setText(NetSettings::read(application, NetSettings::kSmtpUserKey));
}

void frmSendMail::send() {
    if (client_->busy()) {
        return;
    }
    cmdSend->setEnabled(false);
    const QString user = txtUser->text().trimmed();
    typedPassword_ = txtPassword->text();
    if (user.isEmpty() || !typedPassword_.isEmpty()) {
        sendWith(typedPassword_);
        return;
    }
    secrets_->read(SecretStore::smtpKey(user, txtHost->text()),
                   [this, user](std::optional<QString> password) {
                       if (!password) {
                           lblStatus->setText(QStringLiteral("Enter the password of ") + user +
                                              QStringLiteral(": none is kept for it."));
                           cmdSend->setEnabled(true);
                           return;
                       }
                       sendWith(*password);
                   });
}

void frmSendMail::sendWith(const QString& password) {
    SmtpMessage message;
    message.sender = txtSender->text();
    message.recipient = txtRecipient->text();
    message.subject = txtSubject->text();
    message.text = txtMessage->toPlainText();
    QStringList missing;
    for (int i = 0; i < lstAttachments->count(); ++i) {
        const QString path = lstAttachments->item(i)->text();
        if (const auto block = UUencode(path)) {
            message.attachments += *block + "\r\n";
        } else {
            missing.append(path);
        }
    }
    lblStatus->setText(missing.isEmpty() ? QString()
                                         : QStringLiteral("Not found, sent without: ") +
                                               missing.join(QStringLiteral(", ")));
    client_->send(txtHost->text(), message, txtUser->text(), password);
}

QMessageBox* frmSendMail::showBox(const QString& objectName, const QString& title,
                                  const QString& text, bool warning) {
    // A window of its own, so that it stays when the mail window closes.
    auto* box = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::Information, title,
                                text, QMessageBox::Ok);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return box;
}

void frmSendMail::onSent() {
    const QString user = txtUser->text().trimmed();
    NetSettings::write(settingsApplication_, NetSettings::kSmtpUserKey, user);
    const auto finish = [this](bool keptInStore) {
        QMessageBox* box = showBox(QStringLiteral("SentBox"), kProductName,
                                   QStringLiteral("Message sent successfuly."), false);
        if (!keptInStore) {
            box->setInformativeText(
                QStringLiteral("The desktop's secret store is not available: the password is "
                               "kept for this session only."));
        }
        close();
    };
    if (user.isEmpty() || typedPassword_.isEmpty()) {
        finish(true);
        return;
    }
    // The server accepted the password typed: keep it for the next time.
    const QString password = std::exchange(typedPassword_, QString());
    secrets_->write(SecretStore::smtpKey(user, txtHost->text()), password, finish);
}

void frmSendMail::onSmtpError(const QString& text) {
    cmdSend->setEnabled(true);
    showBox(QStringLiteral("SmtpErrorBox"), QStringLiteral("SMTP Error"),
            QStringLiteral("SMTP Error: ") + text, false);
}

void frmSendMail::onSocketError(int number, const QString& description) {
    cmdSend->setEnabled(true);
    showBox(QStringLiteral("WinsockErrorBox"), QStringLiteral("Winsock Error"),
            QStringLiteral("Winsock Error number ") + QString::number(number) + QLatin1Char('\n') +
                description,
            true);
}

void frmSendMail::addFile() {
    auto* dialog = new QFileDialog(this, QStringLiteral("Sending MapFiles."),
                                   ProgramFolder::filePath(QStringLiteral("MapFiles")),
                                   QStringLiteral("Map Files (*.jpg)"));
    dialog->setObjectName(QStringLiteral("AddFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString& path) { lstAttachments->addItem(path); });
    dialog->open();
}

void frmSendMail::closeEvent(QCloseEvent* event) {
    emit closed();
    QWidget::closeEvent(event);
}
