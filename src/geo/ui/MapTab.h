#pragma once

#include <QWidget>

#include <functional>

#include "core/StationProfile.h"
#include "geo/MapFrame.h"
#include "logbook/MapStations.h"

class Map;
class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

// The main window's map tab: which map, which stations, and the buttons that draw the map and
// load an operator's map.
class MapTab : public QWidget {
    Q_OBJECT
public:
    enum Plot { LastN, All, QsoInfo, DxccSingle, CountryInLog, DxccAll, Callsign };

    struct Sources {
        QString programFolder;
        std::function<QString()> operatorApplication;  // settings application of the operator
        std::function<QString()> logbookPath;
        std::function<StationProfile()> station;
        std::function<std::pair<QString, QString>()> qsoPanel;  // callsign box, locator box
    };

    MapTab(Sources sources, QWidget* parent = nullptr);
    // The tab strip takes its height from the QSO panel; this page scrolls within it.
    QSize sizeHint() const override { return minimumSizeHint(); }

    // The operator's map from the stored "Maps" keys (start-up).
    void restoreUserMap();
    // Draws the chosen map with the chosen stations.
    void ShowMap();
    // The .inf chosen: stores the frame, name and image keys; false (with a message) when the
    // file is no usable map description.
    bool LoadNewMap(const QString& infPath);
    // The stations the chosen plot draws, in drawing order (home marker last).
    QList<MapStations::Station> stationsToPlot() const;

    void choosePlot(Plot plot);
    void chooseMap(int map);  // 0 world, 1 Europe, 2 the operator's
    QComboBox* countryBox() const { return country_; }
    QComboBox* callsignBox() const { return callsign_; }
    QComboBox* countBox() const { return count_; }
    QRadioButton* userMapOption() const { return userMap_; }
    QPushButton* showButton() const { return show_; }
    Map* mapWindow() const { return map_; }

signals:
    void callbookRequested(const QString& station);
    void cdDriveRequested();
    void done();  // the keys go back to the typing box

private:
    void plotChanged(int id);
    void fillCountries();
    void fillCallsigns();
    bool openChosenMap();

    Sources sources_;
    QButtonGroup* maps_;
    QButtonGroup* plots_;
    QRadioButton* userMap_;
    QComboBox* count_;
    QComboBox* country_;
    QComboBox* callsign_;
    QPushButton* show_;
    QPushButton* loadMap_;
    Map* map_ = nullptr;
};
