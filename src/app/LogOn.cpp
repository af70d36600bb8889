#include "app/LogOn.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/SettingsStore.h"
#include "widgets/UpperCaseInput.h"

LogOn::LogOn(QWidget* parent) : QWidget(parent), callsign_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("LogOn"));
    setWindowTitle(QStringLiteral("LogON"));
    auto* label = new QLabel(QStringLiteral("Operator Callsign"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setBuddy(callsign_);
    callsign_->setObjectName(QStringLiteral("Text1"));
    callsign_->setAccessibleName(label->text());
    makeUpperCaseInput(callsign_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(callsign_);

    callsign_->setText(
        SettingsStore::read(kProductName, QStringLiteral("Settings"), QStringLiteral("LastCall")));
    callsign_->selectAll();
    connect(callsign_, &QLineEdit::returnPressed, this, &LogOn::accept);
}

void LogOn::accept() {
    const QString callsign = callsign_->text().toUpper();
    SettingsStore::write(kProductName, QStringLiteral("Settings"), QStringLiteral("LastCall"),
                         callsign);
    close();
    emit loggedOn(callsign);
}
