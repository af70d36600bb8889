#pragma once

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// The "Pal file maker": a waterfall palette of 20 colours edited swatch by swatch, shown on the
// live waterfall at once ("Show") and saved as a .pal file.
class Palform : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntries = 20;

    // `loadPalette` hands a palette file to the waterfall; `palFolder` is where the file
    // dialogs start; "Show" writes `testFile`.
    Palform(QString palFolder, QString testFile, std::function<void(const QString&)> loadPalette,
            QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    QPushButton* swatch(int i) const { return swatches_.at(i); }
    QLabel* preview() const { return preview_; }
    QColor swatchColour(int i) const;

    // The actions, with the colour or file already chosen.
    void pickForSwatch(int i, const QColor& colour);
    void pickColour(const QColor& colour);  // "ColorTable"
    void apply();
    bool saveTo(const QString& path);
    bool loadFrom(const QString& path);
    void clearList();
    void update();
    void show_();  // "Show"
    void moveEntry(int from);  // right click on entry `from`

    // " 000 128 255"
    static QString entryText(const QColor& colour);

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setSwatch(int i, const QColor& colour);
    QStringList entries() const;
    void message(const QString& text);

    QString folder_;
    QString testFile_;
    std::function<void(const QString&)> loadPalette_;
    QListWidget* list_;
    std::array<QPushButton*, kEntries> swatches_{};
    std::array<QColor, kEntries> colours_{};
    QLabel* red_;
    QLabel* green_;
    QLabel* blue_;
    QLabel* preview_;
    QColor picked_;
};
