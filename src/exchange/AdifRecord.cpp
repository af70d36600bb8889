/*
 * Looks up and adds fields of an AdifRecord. Names are compared exactly, so lookups need the
 * upper-case names the reader stores.
 */
#include "exchange/AdifRecord.h"

const AdifField* AdifRecord::find(const QString& name) const {
    for (const AdifField& f : fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

QString AdifRecord::value(const QString& name) const {
    const AdifField* f = find(name);
    return f ? f->value : QString();
}

void AdifRecord::add(const QString& name, const QString& value) {
    if (!value.isEmpty()) {
        fields.append({name, value, 0});
    }
}
