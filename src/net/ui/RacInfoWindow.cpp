#include "net/ui/RacInfoWindow.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "net/RacInfo.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

RacInfoWindow::RacInfoWindow(const QString& result, bool altLayout, QWidget* parent)
    : QDialog(parent),
      lines(named(new QListWidget, QStringLiteral("List1"), QStringLiteral("Callbook record"))),
      copyToLog(button(QStringLiteral("Command1"), QStringLiteral("Copy to Log"))),
      result_(result),
      altLayout_(altLayout) {
    setObjectName(QStringLiteral("RacInfo"));
    setWindowTitle(QStringLiteral("RAC Info"));
    setAccessibleName(windowTitle());
    lines->addItems(RacRecord::resultLines(result));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lines);
    layout->addWidget(copyToLog);
    connect(copyToLog, &QPushButton::clicked, this, [this] {
        if (const auto name = RacRecord::name(result_, altLayout_)) {
            emit nameCopied(*name);
        }
        if (const auto qth = RacRecord::qth(result_, altLayout_)) {
            emit qthCopied(*qth);
        }
        accept();
    });
}
