/*
 * Collects the map choice (three radio buttons, ids 0 to 2) and the plot choice (seven radio
 * buttons whose ids are the Plot values), and fills the country and callsign boxes when a plot
 * needs them. Show map creates the Map window once, opens the chosen image and draws
 * stationsToPlot(). LoadNewMap stores an operator map's frame, names and image path under the
 * "Maps" settings group. restoreUserMap and openChosenMap read those values back. The Sources
 * callbacks are called at each use, so a changed operator, logbook or QSO panel is picked up on
 * the next action.
 */
#include "geo/ui/MapTab.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QSet>

#include "core/SettingsStore.h"
#include "geo/ui/Map.h"
#include "lists/CountryList.h"
#include "lists/DxccList.h"
#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"
#include "widgets/ScrollPage.h"

using namespace ControlFactory;

namespace {

// Settings group holding every key of the operator's map.
const QString kMaps = QStringLiteral("Maps");

// Enter completes the typed text with the first item that starts with it.
class CompletingCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
protected:
    // Return or Enter selects the first item whose text starts with the typed text; for example,
    // "DL" picks the first item beginning with "DL". Empty text or no match changes nothing. The
    // key never reaches QComboBox, so an editable box does not treat the typed text as a new
    // entry.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QString typed = currentText();
            for (int i = 0; i < count(); ++i) {
                if (!typed.isEmpty() && itemText(i).left(typed.size()) == typed) {
                    setCurrentIndex(i);
                    break;
                }
            }
            return;
        }
        QComboBox::keyPressEvent(event);
    }
};

// Country items begin with the prefix padded to five characters, so "DL      Germany" yields "DL".
// The log's DXCC field is cut the same way for comparison.
QString prefixOf(const QString& countryBoxText) { return countryBoxText.left(5).trimmed(); }

}  // namespace

MapTab::MapTab(Sources sources, QWidget* parent) : QWidget(parent), sources_(std::move(sources)) {
    setObjectName(QStringLiteral("TabMap"));
    // The tab strip keeps the size of the QSO panel: what does not fit scrolls.
    QWidget* content = scrollingContent(this);
    setAccessibleName(QStringLiteral("Map"));
    maps_ = new QButtonGroup(this);
    QRadioButton* world = option(QStringLiteral("OptionWorldMap"), QStringLiteral("World map"));
    QRadioButton* europe = option(QStringLiteral("OptionEuropeMap"), QStringLiteral("Europe map"));
    userMap_ = option(QStringLiteral("OptionUserMap"), QString());
    userMap_->setAccessibleName(QStringLiteral("Own map"));
    maps_->addButton(world, 0);
    maps_->addButton(europe, 1);
    maps_->addButton(userMap_, 2);
    // Europe is the map chosen at start.
    europe->setChecked(true);

    plots_ = new QButtonGroup(this);
    const QList<std::pair<const char*, QString>> plots = {
        {"PlotLastN", QStringLiteral("Last QSOs")},
        {"PlotAll", QStringLiteral("All qso's in log")},
        {"PlotQsoInfo", QStringLiteral("Qso Info")},
        {"PlotDxccSingle", QStringLiteral("DXCC view single")},
        {"PlotCountryInLog", QStringLiteral("Choose Country in log")},
        {"PlotDxccAll", QStringLiteral("DXCC view all")},
        {"PlotCallsign", QStringLiteral("Choose callsign")},
    };
    auto* grid = new QGridLayout(content);
    grid->addWidget(world, 0, 0);
    grid->addWidget(europe, 1, 0);
    grid->addWidget(userMap_, 2, 0);
    for (int i = 0; i < plots.size(); ++i) {
        QRadioButton* o = option(QString::fromLatin1(plots[i].first), plots[i].second);
        plots_->addButton(o, i);
        // The list index is both the button id and the Plot value, since the list follows the enum
        // order. The first four buttons fill column 1 (rows 0 to 3) and the last three fill column
        // 2 (rows 0 to 2).
        grid->addWidget(o, i % 4, 1 + i / 4);
    }
    // idToggled fires for both the button turned off and the one turned on; only the one turned on
    // is handled.
    connect(plots_, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) {
            plotChanged(id);
        }
    });
    count_ = named(new QComboBox, QStringLiteral("LastNCount"), QStringLiteral("Number of QSOs"));
    // Offers 4 to 50 QSOs for the "Last QSOs" plot.
    for (int n = 4; n <= 50; ++n) {
        count_->addItem(QString::number(n));
    }
    country_ = named(new CompletingCombo, QStringLiteral("CountryBox"), QStringLiteral("Country"));
    country_->setEditable(true);
    // Both boxes stay disabled until plotChanged enables them for a plot that uses them.
    country_->setEnabled(false);
    callsign_ = named(new CompletingCombo, QStringLiteral("CallsignBox"), QStringLiteral("Callsign"));
    callsign_->setEditable(true);
    callsign_->setEnabled(false);
    show_ = button(QStringLiteral("ShowMapButton"), QStringLiteral("Show map"));
    connect(show_, &QPushButton::clicked, this, &MapTab::ShowMap);
    loadMap_ = button(QStringLiteral("LoadNewMap"), QStringLiteral("Load new Map."));
    connect(loadMap_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, QStringLiteral("Load new Map."),
            QDir(sources_.programFolder).filePath(QStringLiteral("Maps")),
            QStringLiteral("Map info files (*.inf)"));
        if (!path.isEmpty()) {
            LoadNewMap(path);
        }
        // done is emitted whether the dialog was cancelled or the load failed, so the keys always
        // go back to the typing box.
        emit done();
    });
    grid->addWidget(count_, 0, 3);
    grid->addWidget(country_, 1, 3);
    grid->addWidget(callsign_, 2, 3);
    grid->addWidget(show_, 0, 4);
    grid->addWidget(loadMap_, 1, 4);
    grid->setColumnStretch(3, 1);
}

// Checking a button fires idToggled, so plotChanged runs just as for a click.
void MapTab::choosePlot(Plot plot) { plots_->button(plot)->setChecked(true); }
void MapTab::chooseMap(int map) { maps_->button(map)->setChecked(true); }

void MapTab::plotChanged(int id) {
    // Each time a plot is chosen, its box is refilled, so the list reflects the current country
    // file or log.
    const bool countries = id == DxccSingle || id == CountryInLog;
    country_->setEnabled(countries);
    callsign_->setEnabled(id == Callsign);
    if (countries) {
        fillCountries();
        country_->setFocus();
    } else if (id == Callsign) {
        fillCallsigns();
        callsign_->setFocus();
    }
}

void MapTab::fillCountries() {
    country_->clear();
    for (const CountryEntry& e : CountryList::readAll(CountryList::pathIn(sources_.programFolder))) {
        // Each item is the prefix padded or cut to five characters, three spaces, then at most 20
        // characters of the country name.
        country_->addItem(e.entityPrefix.leftJustified(5, u' ', true) + QStringLiteral("   ") +
                          e.country.left(20));
    }
    country_->setCurrentIndex(-1);
    country_->setEditText(QStringLiteral("Choose country"));
}

void MapTab::fillCallsigns() {
    callsign_->clear();
    // One item per record, duplicates included, in the order forEach visits them; stationsToPlot
    // maps item index i to record i + 1.
    Logbook(sources_.logbookPath()).forEach([this](int, const LogRecord& r) {
        callsign_->addItem(r.trimmed(LogField::Callsign));
        return true;
    });
    callsign_->setCurrentIndex(-1);
}

void MapTab::restoreUserMap() {
    const QString name = SettingsStore::read(sources_.operatorApplication(), kMaps, QStringLiteral("MapFileName"));
    // The last four characters (the extension) are dropped, so "alps.gif" becomes "alps". A name
    // of four characters or fewer gives no caption, and the accessible name falls back to "Own
    // map".
    const QString caption = name.size() > 4 ? name.chopped(4) : QString();
    setCaption(userMap_, caption);
    userMap_->setAccessibleName(caption.isEmpty() ? QStringLiteral("Own map") : caption);
}

bool MapTab::LoadNewMap(const QString& infPath) {
    const MapInf inf = ReadMapInf(infPath);
    // On a failed read only a warning appears; no key is written.
    if (!inf.ok) {
        QMessageBox::warning(this, QStringLiteral("Load new Map."), inf.error);
        return false;
    }
    const QString app = sources_.operatorApplication();
    auto store = [&](const char* key, const QString& value) {
        SettingsStore::write(app, kMaps, QString::fromLatin1(key), value);
    };
    auto number = [](double v) { return QString::number(v, 'f', 4); };
    const QFileInfo file(infPath);
    // The image is taken to sit next to the .inf with the same base name: "maps/alps.inf" is
    // stored as "maps/alps.gif".
    store("MapFileDir", infPath.chopped(4) + QStringLiteral(".gif"));
    store("MapFileName", file.fileName().chopped(4) + QStringLiteral(".gif"));
    store("Top", number(inf.frame.top));
    store("Height", number(inf.frame.height));
    store("Left", number(inf.frame.left));
    store("Width", number(inf.frame.width));
    store("MapName", inf.name);
    store("X1TAL", number(inf.topLatitude));
    store("X2TAL", number(inf.leftLongitude));
    store("Y1TAL", number(inf.bottomLatitude));
    store("Y2TAL", number(inf.rightLongitude));
    restoreUserMap();
    return true;
}

// Id 0 uses the fixed world frame. Id 1 takes its frame from europe.inf, or a fixed frame if that
// file cannot be read. Any other id uses the stored keys. Returns false without opening when the
// own map has no caption, or when the stored width or height is not positive; a value that does
// not parse reads as 0.
bool MapTab::openChosenMap() {
    const QDir maps(QDir(sources_.programFolder).filePath(QStringLiteral("Maps")));
    switch (maps_->checkedId()) {
    case 0:
        return map_->OpenMap(maps.filePath(QStringLiteral("world.gif")), MapFrame::world(),
                             QStringLiteral("Morvik MapView of World"));
    case 1: {
        const MapInf inf = ReadMapInf(maps.filePath(QStringLiteral("europe.inf")));
        return map_->OpenMap(maps.filePath(QStringLiteral("europe.gif")),
                             inf.ok ? inf.frame : MapFrame{-25, -72, 70, 38},
                             QStringLiteral("Morvik MapView of Europe"));
    }
    default: {
        if (userMap_->text().isEmpty()) {
            return false;
        }
        const QString app = sources_.operatorApplication();
        auto value = [&](const char* key) {
            return SettingsStore::read(app, kMaps, QString::fromLatin1(key)).toDouble();
        };
        const MapFrame frame{value("Left"), value("Top"), value("Width"), value("Height")};
        if (frame.width <= 0 || frame.height <= 0) {
            return false;
        }
        return map_->OpenMap(SettingsStore::read(app, kMaps, QStringLiteral("MapFileDir")), frame,
                             QStringLiteral("Morvik MapView of ") + userMap_->text());
    }
    }
}

QList<MapStations::Station> MapTab::stationsToPlot() const {
    QList<MapStations::Station> stations;
    const Logbook log(sources_.logbookPath());
    const int plot = plots_->checkedId();
    const QString folder = sources_.programFolder;
    switch (plot) {
    case Callsign: {
        const int index = callsign_->currentIndex();
        // Only a chosen item names a record; typed text that matched nothing names none.
        if (index >= 0 && callsign_->currentText() == callsign_->itemText(index)) {
            // Record numbers start at 1, one above the item index, because fillCallsigns added one
            // item per record.
            if (const auto record = log.read(index + 1)) {
                stations.append(MapStations::forRecord(*record, false));
            }
        }
        break;
    }
    case All:
    case LastN:
    case CountryInLog: {
        // With 100 records and a count of 10, first is 91 and records 91 to 100 are drawn; a count
        // above the record total starts at 1.
        const int first = plot == LastN ? qMax(1, log.count() - count_->currentText().toInt() + 1) : 1;
        const QString prefix = prefixOf(country_->currentText());
        log.forEach([&](int n, const LogRecord& r) {
            if (n >= first && (plot != CountryInLog ||
                               r.field(LogField::Dxcc).left(5).trimmed() == prefix)) {
                // The flag passed to forRecord is true only for the last-QSOs plot.
                stations.append(MapStations::forRecord(r, plot == LastN));
            }
            return true;
        });
        break;
    }
    case QsoInfo: {
        const auto [callsign, locatorBox] = sources_.qsoPanel();
        MapStations::Station station;
        station.label = callsign.trimmed();
        // The locator is read from characters 10 to 15 of the locator box's text; with an empty
        // callsign, the locator serves as the label.
        const QString locator = locatorBox.mid(10, 6);
        if (station.label.isEmpty()) {
            station.label = locator;
        }
        // A six-character locator gives the point directly. Otherwise the DXCC position for the
        // callsign is used and coloured cyan. With neither, no station is added, but the home
        // marker still is.
        const auto point = locator.trimmed().size() == 6 ? MapStations::pointOfLocator(locator)
                                                         : std::nullopt;
        if (point) {
            station.plane = *point;
        } else if (const auto position = dxcc_position(DxccList::pathIn(folder), callsign.trimmed())) {
            station.plane = MapStations::pointOfPosition(position->latitude, position->longitude);
            station.colour = MapStations::Colour::Cyan;
        } else {
            break;
        }
        station.keepBox = true;
        stations.append(station);
        break;
    }
    case DxccSingle:
    case DxccAll: {
        const QString prefix = prefixOf(country_->currentText());
        QSet<QString> worked;  // one walk over the log, not one per country
        if (plot == DxccAll) {
            log.forEach([&](int, const LogRecord& r) {
                worked.insert(r.field(LogField::Dxcc).left(5).trimmed());
                return true;
            });
        }
        for (const CountryEntry& e : CountryList::readAll(CountryList::pathIn(folder))) {
            const QString key = e.entityPrefix.trimmed();
            // The single view keeps only the entry whose trimmed prefix equals the chosen one, and
            // stops after the first.
            if (plot == DxccSingle && key != prefix) {
                continue;
            }
            MapStations::Station station{key, MapStations::pointOfPosition(e.latitude, e.longitude),
                                         MapStations::Colour::Cyan, false};
            if (plot == DxccAll) {
                // A worked prefix is green and any other is yellow; an empty prefix is always
                // yellow.
                station.colour = !key.isEmpty() && worked.contains(key) ? MapStations::Colour::Green
                                                                        : MapStations::Colour::Yellow;
            }
            stations.append(station);
            if (plot == DxccSingle) {
                break;
            }
        }
        return stations;  // no home marker on the country views
    }
    default:
        break;
    }
    const StationProfile station = sources_.station();
    // The home marker is appended last, so draw paints it over the stations.
    if (const auto home = MapStations::home(station.callsign, station.locator)) {
        stations.append(*home);
    }
    return stations;
}

void MapTab::ShowMap() {
    if (!map_) {
        // The window is created once, owned by the tab, and reused by later clicks.
        map_ = new Map(QDir(sources_.programFolder).filePath(QStringLiteral("Station.inf")), this);
        connect(map_, &Map::callbookRequested, this, &MapTab::callbookRequested);
        connect(map_, &Map::cdDriveRequested, this, &MapTab::cdDriveRequested);
        connect(map_, &Map::closed, this, &MapTab::done);
    }
    map_->setLogbookPath(sources_.logbookPath());
    // The station file is deleted before every attempt, so a right-click after a failed open finds
    // no stale boxes.
    QFile::remove(QDir(sources_.programFolder).filePath(QStringLiteral("Station.inf")));
    // The own-map option with no map loaded shows no window; it only hands the keys back.
    if (maps_->checkedId() == 2 && userMap_->text().isEmpty()) {
        emit done();
        return;
    }
    // The window is shown before the map is opened, so OpenMap's scroll-bar setup reads the
    // viewport of the shown window.
    map_->show();
    if (openChosenMap()) {
        // Drawn in one go with no window events in between: a second "show map" or a close
        // cannot cut in.
        map_->draw(stationsToPlot());
    }
}
