#pragma once

#include <QWidget>

#include "core/StationProfile.h"
#include "logbook/LogRecord.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPlainTextEdit;
class QPushButton;
class SecretStore;
class SmtpClient;

// The QSL mail window ("Simple Mail Sender"): opens with the QSL e-mail of one logged contact
// composed (QslMail), lets the operator edit everything and sends it over SMTP with the
// attachments UUencoded below the text.
//
// A failed send keeps the window and its text and says why; Send can be pressed again and
// builds the attachments afresh. An attachment file that does not exist is left out with a
// note. With a user name the password comes from the password box or the desktop's secret
// store, and a password typed here is put into that store once the server accepted it.
class frmSendMail : public QWidget {
    Q_OBJECT
public:
    // record, qsoNumber: the contact (its record number is the QSO number); station: the
    // operator's own data (SMTP server, e-mail address, name, callsign).
    frmSendMail(const LogRecord& record, int qsoNumber, const StationProfile& station,
                QWidget* parent = nullptr);
    ~frmSendMail() override;

    // Opens a window of its own that deletes itself when closed.
    static frmSendMail* open(const LogRecord& record, int qsoNumber, const StationProfile& station,
                             QWidget* parent = nullptr);

    // Where the SMTP user name is remembered (default: the station callsign's settings).
    void setSettingsApplication(const QString& application);

    QLineEdit* const txtHost;
    QLineEdit* const txtSender;
    QLineEdit* const txtRecipient;
    QLineEdit* const txtSubject;
    QLineEdit* const txtUser;      // "SMTP user:" (empty: no log-in)
    QLineEdit* const txtPassword;  // "Password:" (empty: from the secret store)
    QPlainTextEdit* const txtMessage;
    QListWidget* const lstAttachments;
    QPushButton* const cmdAddFile;
    QPushButton* const cmdRemove;
    QPushButton* const cmdSend;
    QPushButton* const cmdNew;
    QPushButton* const cmdClose;
    QLabel* const lblStatus;  // notes: attachments left out, the secret store

signals:
    // The window closed (the log viewer shows itself again).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void send();
    void sendWith(const QString& password);
    void onSent();
    void onSmtpError(const QString& text);
    void onSocketError(int number, const QString& description);
    void addFile();
    QMessageBox* showBox(const QString& objectName, const QString& title, const QString& text,
                         bool warning);

    SmtpClient* client_;
    SecretStore* secrets_;
    QString settingsApplication_;
    QString typedPassword_;
};
