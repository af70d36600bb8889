/*
 * Turns a latitude and longitude, typed in decimal degrees, into a grid locator through the shared
 * Pelkor component, then hands the locator on. Enter in the latitude box stores the latitude and
 * moves the focus to the longitude box. Enter in the longitude box stores the longitude and fills
 * the locator box from Pelkor. The locator is refreshed only on that second step, so a latitude
 * changed afterwards shows no new locator until Enter is pressed again in the longitude box. The
 * button emits locatorSent and closes the dialog.
 */
#include "geo/ui/Loc.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "geo/Pelkor.h"
#include "widgets/ControlFactory.h"

namespace {

// Each box is owned by the dialog and gets an object name and an accessible name, so other code
// and screen readers can find it by name.
QLineEdit* box(QWidget* parent, const char* name, const QString& accessibleName,
               const QString& toolTip) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAccessibleName(accessibleName);
    edit->setToolTip(toolTip);
    return edit;
}

}  // namespace

Loc::Loc(Pelkor& pelkor, QWidget* parent) : QDialog(parent), pelkor_(pelkor) {
    setObjectName(QStringLiteral("Loc"));
    setWindowTitle(QStringLiteral("Location"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    latitude_ = box(this, "LatitudeBox", QStringLiteral("Latitude"),
                    QStringLiteral("N/S latitude in Dec Degrees"));
    longitude_ = box(this, "LongitudeBox", QStringLiteral("Longitude"),
                     QStringLiteral("E/W Longitude in Dec Degrees"));
    locator_ = box(this, "LocatorBox", QStringLiteral("Locator"), QString());
    send_ = new QPushButton(QStringLiteral("Send to LOCATOR"), this);
    send_->setObjectName(QStringLiteral("SendToLocator"));
    send_->setAccessibleName(send_->text());
    // Enter in a box belongs to the box, never to the button.
    send_->setAutoDefault(false);
    send_->setDefault(false);

    auto* form = new QFormLayout;
    ControlFactory::addRow(form, QStringLiteral("Latitude"), latitude_);
    ControlFactory::addRow(form, QStringLiteral("Longitude"), longitude_);
    ControlFactory::addRow(form, QStringLiteral("Locator"), locator_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(send_);

    connect(latitude_, &QLineEdit::returnPressed, this, &Loc::latitudeEntered);
    connect(longitude_, &QLineEdit::returnPressed, this, &Loc::longitudeEntered);
    connect(send_, &QPushButton::clicked, this, &Loc::send);
}

void Loc::showEvent(QShowEvent* event) {
    if (event->spontaneous()) {  // restored from the task bar: keep what was typed
        QDialog::showEvent(event);
        return;
    }
    // A show started by code opens a fresh session: the component is reset first, then all three
    // boxes are emptied and typing starts in the latitude box.
    pelkor_.Reset();
    latitude_->clear();
    longitude_->clear();
    locator_->clear();
    latitude_->setFocus();
    QDialog::showEvent(event);
}

void Loc::latitudeEntered() {
    // A decimal comma becomes a point, so "52,5" is stored and shown as "52.5" before Pelkor reads
    // it.
    latitude_->setText(latitude_->text().replace(u',', u'.'));
    pelkor_.setLatitude(latitude_->text());
    longitude_->setFocus();
}

void Loc::longitudeEntered() {
    longitude_->setText(longitude_->text().replace(u',', u'.'));
    pelkor_.setLongitude(longitude_->text());
    // The locator is built from whatever latitude Pelkor holds, which is its reset state if no
    // latitude was entered since the dialog opened.
    locator_->setText(pelkor_.GridLocator());
}

void Loc::send() {
    // The signal goes out before accept(), so the locator is copied before finished() moves the
    // focus elsewhere.
    emit locatorSent(locator_->text());
    accept();
}
