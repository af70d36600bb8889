#pragma once

#include <QString>
#include <QVector>

// One ADIF field: its name in upper case, its data, and the line of the file it starts on
// (0 for a field that was built, not read).
struct AdifField {
    QString name;
    QString value;
    int line = 0;
};

// One QSO (or the header) of an ADIF file: fields in file order.
struct AdifRecord {
    QVector<AdifField> fields;
    int line = 0;  // the line of its first field

    // The first field of that name (upper case); nullptr when there is none.
    const AdifField* find(const QString& name) const;
    // Its data, empty when the field is missing.
    QString value(const QString& name) const;
    bool has(const QString& name) const { return find(name) != nullptr; }
    // Adds a field; an empty value adds nothing (ADIF leaves missing data out).
    void add(const QString& name, const QString& value);
};
