#include "radio/model/BandList.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QStringListModel>

QString BandFile::path(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("Lister/Band.lst"));
}

BandFileContents BandFile::parse(const QString& text) {
    BandFileContents contents;
    contents.fileFound = true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (contents.bands.size() >= kMaxBands)
            break;  // only 20 frequency slots
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 3) {
            contents.malformedLine = i + 1;
            contents.error = QStringLiteral(
                                 "Band.lst line %1 \"%2\" needs three fields separated by \";\" "
                                 "(name;mode;frequency). Bands from this line on are not loaded.")
                                 .arg(i + 1)
                                 .arg(line);
            break;
        }
        contents.bands.append({fields[0] + QLatin1Char(' ') + fields[1], fields[2]});
    }
    return contents;
}

BandFileContents BandFile::read(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // 8-bit text, read whole and closed at once
    return parse(QString::fromLatin1(file.readAll()));
}

QString BandFile::editorText(const QString& filePath) {
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text;
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        text += line + QStringLiteral("\r\n");
    }
    return text;
}

QString BandFile::check(const QString& text) {
    return parse(text).error;
}

BandLists::BandLists(const QString& programFolder, QObject* parent)
    : QObject(parent),
      programFolder_(programFolder),
      viewerModel_(new QStringListModel(this)),
      viewerSelection_(new QItemSelectionModel(viewerModel_, this)) {
    setObjectName(QStringLiteral("BandLists"));
}

QString BandLists::frequencyOf(int index) const {
    if (index < 0 || index >= BandFile::kMaxBands)
        return {};
    return BandFrequencies[index];
}

QString BandLists::LoadBandList() {
    const BandFileContents contents = BandFile::read(BandFile::path(programFolder_));
    QStringList texts;
    for (const BandEntry& band : contents.bands) texts.append(band.listText);

    BandFrequencies.fill(QString());
    for (int i = 0; i < contents.bands.size(); ++i)
        BandFrequencies[i] = contents.bands[i].frequency;
    bandCount_ = int(contents.bands.size());

    viewerModel_->setStringList(texts);
    if (!texts.isEmpty())
        viewerSelection_->setCurrentIndex(viewerModel_->index(0),
                                          QItemSelectionModel::ClearAndSelect);
    emit loaded();
    return contents.error;
}

QStringList BandLists::listTexts() const {
    return viewerModel_->stringList();
}
