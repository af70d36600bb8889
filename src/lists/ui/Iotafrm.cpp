#include "lists/ui/Iotafrm.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lists/IotaList.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

Iotafrm::Iotafrm(QString listerFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(listerFolder)) {
    setObjectName(QStringLiteral("Iotafrm"));
    setWindowTitle(QStringLiteral("IOTA list"));
    auto* layout = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    continents_ = new QButtonGroup(this);
    int index = 0;
    for (const IotaList::Continent& c : IotaList::kContinents) {
        QRadioButton* o = option(QStringLiteral("Iota%1").arg(QLatin1String(c.code)),
                                 QString::fromLatin1(c.caption));
        continents_->addButton(o, index);
        choices->addWidget(o, index / 4, index % 4);
        ++index;
    }
    connect(continents_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            chooseContinent(id);
        }
    });
    list_ = named(new QListWidget, QStringLiteral("IotaList"), QStringLiteral("Island groups"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    list_->setFont(fixed);
    continentCount_ = label(QStringLiteral("ContinentCount"), QString());
    total_ = label(QStringLiteral("TotalCount"), QString());
    layout->addLayout(choices);
    layout->addWidget(list_, 1);
    layout->addWidget(continentCount_);
    layout->addWidget(total_);
    resize(560, 480);
}

void Iotafrm::reload() {
    if (continents_->checkedId() == 0) {
        chooseContinent(0);
    } else {
        continents_->button(0)->setChecked(true);
    }
    int total = 0;
    for (const IotaList::Continent& c : IotaList::kContinents) {
        total += int(IotaList::readLines(folder_, QString::fromLatin1(c.code)).size());
    }
    setCaption(total_, QStringLiteral("Total islands = ") + QString::number(total));
}

void Iotafrm::chooseContinent(int index) {
    if (index < 0 || index >= int(std::size(IotaList::kContinents))) {
        return;
    }
    list_->clear();
    const QStringList lines =
        IotaList::readLines(folder_, QString::fromLatin1(IotaList::kContinents[index].code));
    for (const QString& line : lines) {
        list_->addItem(IotaList::displayLine(line));
    }
    setCaption(continentCount_,
               QStringLiteral("Islands in this kontinent = ") + QString::number(lines.size()));
}

void Iotafrm::showEvent(QShowEvent* event) {
    reload();
    QWidget::showEvent(event);
}

void Iotafrm::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}
