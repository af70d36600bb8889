#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

class QItemSelectionModel;
class QStringListModel;

// One band of the band file: the text shown in the band lists and its default dial frequency.
struct BandEntry {
    QString listText;   // field 1, a blank, field 2
    QString frequency;  // field 3, unchanged (kHz as the operator wrote it)
};

// What reading the band file gave. A malformed line ends the reading; the bands before it
// are kept and the error names the line.
struct BandFileContents {
    QList<BandEntry> bands;
    bool fileFound = false;
    int malformedLine = 0;  // 1-based line number in the file, 0 when none
    QString error;          // empty when the whole file was read
};

// The band file lies in Lister/ below the program folder; fields are separated by ';'.
class BandFile {
public:
    static constexpr int kMaxBands = 20;

    static QString path(const QString& programFolder);
    static BandFileContents read(const QString& filePath);
    // The file text as the band editor shows it: every non-empty line followed by CR LF.
    static QString editorText(const QString& filePath);
    // Checks a text as it would be loaded; returns the error text, empty when sound.
    static QString check(const QString& text);

private:
    static BandFileContents parse(const QString& text);
};

// The bands of the program: their list texts (a model the log viewer's band list shows, and
// the main window's band selector follows through BandComboBinding) and the default
// frequency of every band, all filled from the band file.
class BandLists : public QObject {
    Q_OBJECT
public:
    explicit BandLists(const QString& programFolder, QObject* parent = nullptr);

    QStringListModel* viewerModel() const { return viewerModel_; }
    // The viewer's chosen band: a view over viewerModel() shares this selection.
    QItemSelectionModel* viewerSelection() const { return viewerSelection_; }
    QString programFolder() const { return programFolder_; }
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // Default frequency text of each band, in file order; unused slots are empty.
    std::array<QString, BandFile::kMaxBands> BandFrequencies;
    // Frequency of a band index, empty for an index out of range.
    QString frequencyOf(int index) const;
    int bandCount() const { return bandCount_; }

    // Reads the band file into the list texts and BandFrequencies. The viewer's list selects
    // its first entry; loaded() tells the main list to refill, with no selection. Returns the
    // loading error (a malformed line), empty when the file was read to its end or is missing.
    QString LoadBandList();

    QStringList listTexts() const;

signals:
    // The lists were read again (LoadBandList).
    void loaded();

private:
    QString programFolder_;
    QStringListModel* viewerModel_ = nullptr;
    QItemSelectionModel* viewerSelection_ = nullptr;
    int bandCount_ = 0;
};
