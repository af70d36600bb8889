#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "geo/MapFrame.h"
#include "logbook/MapStations.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QScrollArea;

// The map window: a calibrated map image with the logged stations as labelled boxes, the
// position under the pointer, and a right-click query for the last QSO with a station.
class Map : public QWidget {
    Q_OBJECT
public:
    // `stationFile` is Station.inf; `logbookPath` is searched by "Show last qso".
    Map(QString stationFile, QWidget* parent = nullptr);

    // Loads the image and frame; false when the image cannot be read (nothing is drawn).
    bool OpenMap(const QString& imagePath, const MapFrame& frame, const QString& caption);
    void SetScrollBars();
    // Draws the stations in order; the boxes of those kept go to Station.inf, written anew.
    void draw(const QList<MapStations::Station>& stations);
    void setLogbookPath(const QString& path) { logbookPath_ = path; }

    // The station query at an image pixel: the labels of the boxes there.
    QStringList query(QPointF pixel) const;
    // "Show last qso" for a station: false when the log holds no QSO with it.
    bool showLastQso(const QString& station);
    // The info frame with a caption and a text (the callbook's entry for a station).
    void showInfo(const QString& caption, const QString& text);

    QScrollArea* viewport() const { return area_; }
    QLabel* image() const { return image_; }
    QListWidget* chooser() const { return chooser_; }
    QGroupBox* infoFrame() const { return info_; }
    QPlainTextEdit* infoText() const { return infoText_; }
    QLabel* gridLabel() const { return grid_; }
    QLabel* positionLabel(int i) const { return positions_[i]; }
    const MapFrame& frame() const { return frame_; }
    QString selectedStation() const { return selected_; }

signals:
    void callbookRequested(const QString& station);
    void cdDriveRequested();  // "CD Drive letter of RAC"
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void showPointer(QPointF pixel);
    void rightClick(QPointF pixel, QPoint globalPos);
    void openMenu(QPoint globalPos);

    QString stationFile_;
    QString logbookPath_;
    QImage base_;
    QImage drawn_;
    MapFrame frame_ = MapFrame::world();
    QScrollArea* area_;
    QLabel* image_;
    QLabel* positions_[4];
    QLabel* grid_;
    QListWidget* chooser_;
    QGroupBox* info_;
    QPlainTextEdit* infoText_;
    QMenu* menu_;
    QString selected_;
};
