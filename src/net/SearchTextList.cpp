/*
 * Loads and saves the search texts as UTF-8 lines, each ended by CR LF on saving.
 */
#include "net/SearchTextList.h"

#include <QFile>
#include <QSaveFile>

QStringList SearchTextList::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList texts;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Both CR and LF are stripped, so files with either line ending load the same; blank lines
        // load as empty texts.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        texts.append(QString::fromUtf8(line));
    }
    return texts;
}

bool SearchTextList::save(const QString& path, const QStringList& texts) {
    // QSaveFile writes a temporary file and replaces the old one only on commit, so a failed save
    // leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (const QString& text : texts) {
        file.write(text.toUtf8() + "\r\n");
    }
    return file.commit();
}
