/*
 * Shows a map image in a scroll area, paints station boxes onto a copy of it, and answers
 * right-clicks from the boxes it recorded. OpenMap loads base_ and resets drawn_ to it; draw
 * paints onto drawn_ and writes the kept boxes to the station file, so OpenMap must come first or
 * draw does nothing. An event filter on the image label sends pointer moves to the position labels
 * and right presses to query(), which reads the file back. The chooser list, the context menu and
 * the buttons share selected_. Closing the window deletes the station file.
 */
#include "geo/ui/Map.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include <cmath>

#include "geo/Conv_Maid_Plot.h"
#include "geo/StationBoxFile.h"
#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

Map::Map(QString stationFile, QWidget* parent)
    : QWidget(parent, Qt::Window), stationFile_(std::move(stationFile)) {
    setObjectName(QStringLiteral("Map"));
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("MapImage"));
    // Mouse tracking makes the label send move events with no button held, so the position readout
    // follows the pointer.
    image_->setMouseTracking(true);
    image_->installEventFilter(this);
    area_ = new QScrollArea;
    area_->setObjectName(QStringLiteral("MapViewport"));
    area_->setWidget(image_);
    for (int i = 0; i < 4; ++i) {
        positions_[i] = label(QStringLiteral("PositionLabel%1").arg(i), QString());
    }
    grid_ = label(QStringLiteral("GridLabel"), QStringLiteral("GRID = "));
    chooser_ = named(new QListWidget, QStringLiteral("StationChooser"), QStringLiteral("Stations here"));
    chooser_->hide();
    // Used when several boxes overlap: picking one sets selected_ and opens the same menu a single
    // hit opens, at the current cursor.
    connect(chooser_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        selected_ = item->text();
        chooser_->hide();
        openMenu(QCursor::pos());
    });
    connect(chooser_, &QListWidget::itemDoubleClicked, chooser_, &QWidget::hide);

    info_ = new QGroupBox;
    info_->setObjectName(QStringLiteral("InfoFrame"));
    infoText_ = named(new QPlainTextEdit, QStringLiteral("InfoText"), QStringLiteral("Last QSO"));
    infoText_->setReadOnly(true);
    QPushButton* closeInfo = button(QStringLiteral("CloseInfo"), QStringLiteral("Close"));
    closeInfo->setToolTip(QStringLiteral("Click to  clear the info box"));
    connect(closeInfo, &QPushButton::clicked, this, [this] {
        infoText_->clear();
        info_->hide();
    });
    auto* infoLayout = new QVBoxLayout(info_);
    infoLayout->addWidget(infoText_);
    infoLayout->addWidget(closeInfo);
    info_->hide();

    QPushButton* captureWindow = button(QStringLiteral("CaptureMapWindow"), QStringLiteral("Capture MapWindow"));
    connect(captureWindow, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setPixmap(grab()); });
    QPushButton* captureScreen = button(QStringLiteral("CaptureScreen"), QStringLiteral("Capture Screen"));
    connect(captureScreen, &QPushButton::clicked, this, [this] {
        // screen() can be null; grabWindow(0) captures the whole screen, not just this window.
        if (QScreen* s = screen()) {
            QApplication::clipboard()->setPixmap(s->grabWindow(0));
        }
    });
    QPushButton* lastQso = button(QStringLiteral("LastQso"), QStringLiteral("Last qso"));
    // With nothing selected yet, showLastQso returns false and nothing is shown.
    connect(lastQso, &QPushButton::clicked, this, [this] { showLastQso(selected_); });
    QPushButton* callbook = button(QStringLiteral("CallbookButton"), QStringLiteral("Callsign info"));
    connect(callbook, &QPushButton::clicked, this, [this] {
        if (!selected_.isEmpty()) {
            emit callbookRequested(selected_);
        }
    });

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("MapMenu"));
    menu_->addAction(QStringLiteral("Show last qso"), this, [this] { showLastQso(selected_); });
    // The menu opens only after rightClick or the chooser has set selected_, so unlike the button
    // this action does not check for an empty name.
    menu_->addAction(QStringLiteral("Callsign info from RAC"), this,
                     [this] { emit callbookRequested(selected_); });
    menu_->addAction(QStringLiteral("CD Drive letter of RAC"), this, &Map::cdDriveRequested);

    auto* side = new QVBoxLayout;
    for (QLabel* l : positions_) {
        side->addWidget(l);
    }
    side->addWidget(grid_);
    side->addWidget(chooser_);
    side->addWidget(info_);
    side->addStretch(1);
    for (QPushButton* b : {captureWindow, captureScreen, lastQso, callbook}) {
        side->addWidget(b);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(area_, 1);
    layout->addLayout(side);
    resize(1000, 640);
}

bool Map::OpenMap(const QString& imagePath, const MapFrame& frame, const QString& caption) {
    setWindowTitle(caption);
    // A file that cannot be read gives a null image, and the conversion keeps it null; draw and
    // showPointer then return early.
    base_ = QImage(imagePath).convertToFormat(QImage::Format_RGB32);
    frame_ = frame;
    // drawn_ starts as a fresh copy of the plain map, so every open clears the stations of the
    // previous draw.
    drawn_ = base_;
    image_->setPixmap(QPixmap::fromImage(drawn_));
    image_->resize(drawn_.size());
    SetScrollBars();
    return !base_.isNull();
}

// Both bars go back to zero and get steps scaled to the overflow m; a 2000-pixel image in an
// 800-pixel view gives m = 1200, a page step of 49 and a single step of 7. A bar is disabled when
// the image fits.
void Map::SetScrollBars() {
    const QSize view = area_->viewport()->size();
    auto fit = [](QScrollBar* bar, int image, int viewSize) {
        bar->setValue(0);
        const int m = image - viewSize;
        bar->setEnabled(m > 0);
        if (m > 0) {
            bar->setPageStep(m / 25 + 1);
            bar->setSingleStep(m / 200 + 1);
        }
    };
    fit(area_->horizontalScrollBar(), drawn_.width(), view.width());
    fit(area_->verticalScrollBar(), drawn_.height(), view.height());
}

// Stations are painted in list order, so later ones cover earlier ones where they overlap; the
// home marker, which comes last, ends up on top.
void Map::draw(const QList<MapStations::Station>& stations) {
    if (drawn_.isNull()) {
        return;
    }
    QPainter painter(&drawn_);
    QFont font = painter.font();
    font.setPointSize(8);
    font.setBold(true);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    QList<StationBoxFile::Box> boxes;
    for (const MapStations::Station& station : stations) {
        const QPointF p = frame_.pixelOf(station.plane, drawn_.size());
        const int w = metrics.horizontalAdvance(station.label) + 2;
        const int h = metrics.height() + 2;
        // The red 4×4 dot is centred near the station's point; the label box starts at that point
        // and extends right and down.
        painter.fillRect(QRectF(p.x() - 1, p.y() - 1, 4, 4), QColor(255, 0, 0));
        QColor fill(255, 255, 0);
        if (station.colour == MapStations::Colour::Green) {
            fill = QColor(0, 255, 0);
        } else if (station.colour == MapStations::Colour::Cyan) {
            fill = QColor(0, 255, 255);
        }
        // The box is one pixel shorter than the font height plus two; the same rectangle is saved,
        // so query hits match the drawn box.
        const QRectF box(p.x(), p.y(), w, h - 1);
        painter.fillRect(box, fill);
        painter.setPen(Qt::black);
        painter.drawRect(box);
        painter.drawText(QPointF(p.x() + 1, p.y() + 1 + metrics.ascent()), station.label);
        if (station.keepBox) {
            boxes.append({p.x(), p.y(), p.x() + w, p.y() + h - 1, station.label});
        }
    }
    painter.end();
    // The file is written on every draw, even with no kept boxes, so it holds only the boxes of
    // this draw.
    StationBoxFile::write(stationFile_, boxes);
    image_->setPixmap(QPixmap::fromImage(drawn_));
}

QStringList Map::query(QPointF pixel) const {
    // Rounding to four decimals matches the "0.0000" text of the file; for example, 12.34567
    // becomes 12.3457.
    const double x = std::round(pixel.x() * 10000) / 10000;
    const double y = std::round(pixel.y() * 10000) / 10000;
    // The file is read on each query, so only the boxes of the latest draw answer.
    return StationBoxFile::labelsAt(StationBoxFile::read(stationFile_), x, y);
}

bool Map::showLastQso(const QString& station) {
    // Nothing is opened when the name is blank or no logbook path was set.
    if (station.trimmed().isEmpty() || logbookPath_.isEmpty()) {
        return false;
    }
    const Logbook log(logbookPath_);
    // The log is walked from the last record back to the first, so the first match is the most
    // recent QSO; both callsigns are compared after trimming.
    for (int n = log.count(); n >= 1; --n) {
        const std::optional<LogRecord> record = log.read(n);
        if (record && record->trimmed(LogField::Callsign) == station.trimmed()) {
            showInfo(QStringLiteral("Info for last qso with ") + station,
                     MapStations::lastQsoText(*record));
            return true;
        }
    }
    return false;
}

void Map::showInfo(const QString& caption, const QString& text) {
    info_->setTitle(caption);
    info_->setAccessibleName(caption);
    infoText_->setPlainText(text);
    info_->show();
}

void Map::showPointer(QPointF pixel) {
    if (drawn_.isNull()) {
        return;
    }
    // The pixel is mapped through the frame to plane coordinates and then to the readout. The four
    // labels get, in order, decimal latitude, decimal longitude, text latitude and text longitude.
    const QPointF plane = frame_.planeOf(pixel, drawn_.size());
    const Conv_Maid_Plot::PointReadout r = Conv_Maid_Plot::PointToLatLong(plane.x(), plane.y());
    const QString texts[4] = {r.latitudeDecimal, r.longitudeDecimal, r.latitudeText, r.longitudeText};
    for (int i = 0; i < 4; ++i) {
        setCaption(positions_[i], texts[i]);
    }
    setCaption(grid_, Conv_Maid_Plot::gridLabelText(r.locator));
}

void Map::rightClick(QPointF pixel, QPoint globalPos) {
    const QStringList labels = query(pixel);
    // Two or more hits fill the chooser and wait for a pick. A single hit opens the menu directly.
    // No hit does nothing and leaves selected_ as it was.
    if (labels.size() >= 2) {
        chooser_->clear();
        chooser_->addItems(labels);
        chooser_->show();
    } else if (labels.size() == 1) {
        selected_ = labels.first();
        openMenu(globalPos);
    }
}

void Map::openMenu(QPoint globalPos) { menu_->popup(globalPos); }

bool Map::eventFilter(QObject* watched, QEvent* event) {
    if (watched == image_) {
        if (event->type() == QEvent::MouseMove) {
            showPointer(static_cast<QMouseEvent*>(event)->position());
        } else if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                rightClick(mouse->position(), mouse->globalPosition().toPoint());
                // Returning true consumes the right press so the label never sees it; moves and
                // other buttons pass on.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Map::closeEvent(QCloseEvent* event) {
    // The file is deleted so a later query cannot read boxes of a window that is gone.
    QFile::remove(stationFile_);
    QWidget::closeEvent(event);
    emit closed();
}
