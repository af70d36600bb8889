#include "logbook/QsoInProgress.h"

void QsoInProgress::setText(QsoField field, const QString& text) {
    QString& held = value_[field];
    if (held == text) {
        return;
    }
    held = text;
    emit fieldChanged(field, text);
}

void QsoInProgress::setValue(const QsoValue& value) {
    for (int f = 0; f < kQsoFieldCount; ++f) {
        setText(QsoField(f), value[QsoField(f)]);
    }
}
