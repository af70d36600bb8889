/*
 * Builds the column of network buttons. One opens a single DX-cluster window, made on first use
 * and raised afterwards. One opens the configured web callbook page for the callsign field. Two
 * serve the Radio Amateur Callbook lookup and the choice of its folder. The message box, lookup
 * window and folder chooser are non-blocking, delete themselves on close and give the keyboard
 * focus back to focusBack when they finish.
 */
#include "net/ui/NetButtons.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "core/ProgramFolder.h"
#include "core/Session.h"
#include "net/Callbook.h"
#include "net/NetSettings.h"
#include "net/ui/Dxcluster.h"
#include "net/ui/RacInfoWindow.h"
#include "net/ui/TextPrompt.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

namespace {
QString serviceName(const QString& address) {
    QString host = QUrl(address).host();
    if (host.startsWith(QLatin1String("www."))) {
        host.remove(0, 4);
    }
    return host.isEmpty() ? QStringLiteral("Callbook") : host;
}
}  // namespace

NetButtons::NetButtons(Session& session, QLineEdit* callsign, QLineEdit* name, QLineEdit* qth,
                       QWidget* focusBack, QWidget* parent)
    : QWidget(parent),
      dxCluster(button(QStringLiteral("Command33"), QStringLiteral("DX Cluster"))),
      webCallbook(button(QStringLiteral("Command27"), QStringLiteral("Callbook"))),
      racLookup(button(QStringLiteral("Racbutton"), QStringLiteral("RAC"))),
      racSettings(button(QStringLiteral("Racsettings"), QStringLiteral("RAC"))),
      session_(session),
      callsign_(callsign),
      name_(name),
      qth_(qth),
      focusBack_(focusBack) {
    setObjectName(QStringLiteral("NetButtons"));
    // Read once here, so the caption and tooltip keep the address as it was when the buttons were
    // built.
    const QString service =
        NetSettings::read(session.applicationName(), NetSettings::kCallbookAddressKey,
                          NetSettings::kDefaultCallbookAddress);
    setCaption(webCallbook, serviceName(service));
    webCallbook->setToolTip(QStringLiteral("Look the callsign up on ") + service);
    racLookup->setToolTip(
        QStringLiteral("Insert your Radio Amateur Callbook RAC in drive to retrieve information."));
    racSettings->setToolTip(QStringLiteral("Choose the folder of the Radio Amateur Callbook"));
    racSettings->setAccessibleDescription(racSettings->toolTip());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(dxCluster);
    layout->addWidget(webCallbook);
    auto* rac = new QHBoxLayout;
    rac->addWidget(racLookup);
    rac->addWidget(racSettings);
    layout->addLayout(rac);

    connect(dxCluster, &QPushButton::clicked, this, &NetButtons::openCluster);
    connect(webCallbook, &QPushButton::clicked, this, &NetButtons::openWebPage);
    connect(racLookup, &QPushButton::clicked, this, &NetButtons::lookUp);
    connect(racSettings, &QPushButton::clicked, this, &NetButtons::chooseFolder);
}

NetButtons::~NetButtons() { delete cluster_; }

void NetButtons::openCluster() {
    // The window is created only while cluster_ is null; later clicks show and raise the existing
    // one.
    if (!cluster_) {
        cluster_ = new Dxcluster(session_);
        cluster_->setAttribute(Qt::WA_DeleteOnClose);
        connect(cluster_, &Dxcluster::monitorTargetChanged, this,
                &NetButtons::monitorTargetChanged);
        connect(cluster_, &Dxcluster::closed, this, [this] {
            if (focusBack_) {
                focusBack_->setFocus();
            }
        });
    }
    cluster_->show();
    cluster_->raise();
    cluster_->activateWindow();
}

// The service address is read from the settings on each call. An empty base callsign
// short-circuits so no page opens, and the result is true only when the desktop accepted the URL.
bool openCallbookPage(const QString& settingsApplication, const QString& callsign) {
    const QString service = NetSettings::read(settingsApplication, NetSettings::kCallbookAddressKey,
                                              NetSettings::kDefaultCallbookAddress);
    return !Callbook::baseCallsign(callsign).isEmpty() &&
           QDesktopServices::openUrl(Callbook::detailUrl(service, callsign));
}

void NetButtons::openWebPage() {
    // The result is ignored: focus goes back whether or not a page opened.
    openCallbookPage(session_.applicationName(), callsign_->text());
    if (focusBack_) {
        focusBack_->setFocus();
    }
}

void NetButtons::message(const QString& text) {
    // open() shows the box window-modal and returns at once; focus goes back only when the box is
    // dismissed.
    auto* box = new QMessageBox(QMessageBox::Information, kProductName, text, QMessageBox::Ok,
                                window());
    box->setObjectName(QStringLiteral("RacMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::finished, this, [this] {
        if (focusBack_) {
            focusBack_->setFocus();
        }
    });
    box->open();
}

void NetButtons::lookUp() {
    // Both checks report through a message box. An empty lookup result ends silently, and only the
    // no-info text is answered with a hint about the disc.
    if (session_.maps.cdDrive.isEmpty()) {
        message(QStringLiteral("No CDdrive path. Go to CONFIG/RAC"));
        return;
    }
    if (callsign_->text().trimmed().isEmpty()) {
        message(QStringLiteral("No Callsign to look for."));
        return;
    }
    rac_.setCdPath(session_.maps.cdDrive);
    rac_.setLookupCall(Callbook::baseCallsign(callsign_->text()));
    const QString result = rac_.lookupResult();
    if (result.isEmpty()) {
        return;
    }
    if (result == QLatin1String(RacInfo::kNoInfo)) {
        message(result + QStringLiteral(" or no cd in the drive"));
        return;
    }
    // Application modal, so the log fields cannot change while the found entry is open; its copy
    // signals write straight into the name and QTH fields.
    auto* found = new RacInfoWindow(result, rac_.altLayout(), window());
    found->setAttribute(Qt::WA_DeleteOnClose);
    found->setWindowModality(Qt::ApplicationModal);
    connect(found, &RacInfoWindow::nameCopied, name_, &QLineEdit::setText);
    connect(found, &RacInfoWindow::qthCopied, qth_, &QLineEdit::setText);
    connect(found, &QDialog::finished, this, [this] {
        if (focusBack_) {
            focusBack_->setFocus();
        }
    });
    found->open();
}

void NetButtons::setCdDrive(const QString& path) {
    session_.maps.cdDrive = path;
    session_.write(QStringLiteral("Maps"), QStringLiteral("CDdrive"), path);
}

void NetButtons::chooseFolder() {
    // Starts in the current CD path or, when none is set, in the program folder.
    auto* chooser = new QFileDialog(window(), QStringLiteral("Radio Amateur Callbook"),
                                    session_.maps.cdDrive.isEmpty() ? ProgramFolder::path()
                                                                    : session_.maps.cdDrive);
    chooser->setObjectName(QStringLiteral("DirFind"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    // Cancel keeps the location as it was.
    connect(chooser, &QFileDialog::fileSelected, this, [this](const QString& folder) {
        // A chosen folder is stored with one trailing "/": "/media/rac" becomes "/media/rac/", and
        // a path already ending in "/" is kept as it is.
        setCdDrive(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    });
    // Runs on accept and on cancel alike, so focus always returns.
    connect(chooser, &QDialog::finished, this, [this] {
        if (focusBack_) {
            focusBack_->setFocus();
        }
    });
    chooser->open();
}

void NetButtons::askCdDrive() {
    // The answer is stored exactly as typed, without the trailing "/" that chooseFolder adds.
    askText(window(), QStringLiteral("CdDrivePrompt"), kProductName,
            QStringLiteral("Input CD drive letter of the RAC cd.\nEtc. C:"),
            [this](const QString& answer) { setCdDrive(answer); });
}
