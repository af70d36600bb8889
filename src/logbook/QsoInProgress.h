#pragma once

#include <QObject>

#include "logbook/QsoValue.h"

// The owner of one receive channel's contact in progress. Windows bind to it both ways:
// they write what the operator types with setText() and follow fieldChanged(); logging,
// macros and the RX Monitor read value() without touching a widget.
class QsoInProgress : public QObject {
    Q_OBJECT
public:
    explicit QsoInProgress(QObject* parent = nullptr) : QObject(parent) {}

    const QsoValue& value() const { return value_; }
    QString text(QsoField field) const { return value_[field]; }

    // Emits fieldChanged() only for a text that differs from the one held.
    void setText(QsoField field, const QString& text);
    void setValue(const QsoValue& value);
    void clear() { setValue(QsoValue()); }

signals:
    void fieldChanged(QsoField field, const QString& text);

private:
    QsoValue value_;
};
