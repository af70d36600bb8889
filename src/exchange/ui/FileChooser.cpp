#include "exchange/ui/FileChooser.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/ControlFactory.h"

FileChooser::FileChooser(Kind kind, const QString& objectName, const QString& caption,
                         const QString& filter, QWidget* parent)
    : QWidget(parent), kind_(kind), caption_(caption), filter_(filter) {
    box_ = ControlFactory::box(objectName, caption);
    browse_ =
        ControlFactory::button(objectName + QStringLiteral("Browse"), QStringLiteral("Browse..."));
    browse_->setAccessibleName(QStringLiteral("Browse for ") + caption);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(box_, 1);
    row->addWidget(browse_);
    connect(browse_, &QPushButton::clicked, this, &FileChooser::browse);
    connect(box_, &QLineEdit::textChanged, this, &FileChooser::pathChanged);
}

QString FileChooser::path() const {
    return box_->text().trimmed();
}

void FileChooser::setPath(const QString& path) {
    box_->setText(path);
}

void FileChooser::browse() {
    const QString chosen = kind_ == Kind::Open
                               ? QFileDialog::getOpenFileName(this, caption_, path(), filter_)
                               : QFileDialog::getSaveFileName(this, caption_, path(), filter_);
    if (!chosen.isEmpty()) {
        setPath(chosen);
    }
}
