#pragma once

#include <QWidget>

class QButtonGroup;
class QLabel;
class QListWidget;

// The "IOTA list" window: the island groups of one continent at a time, with the count of
// that continent and of all seven lists. It only shows; nothing goes back to the QSO panel.
class Iotafrm : public QWidget {
    Q_OBJECT
public:
    explicit Iotafrm(QString listerFolder, QWidget* parent = nullptr);

    // Chooses Africa and counts all seven lists afresh, as at each opening.
    void reload();
    void chooseContinent(int index);  // 0 Africa ... 6 South America

    QListWidget* list() const { return list_; }
    QLabel* continentLabel() const { return continentCount_; }
    QLabel* totalLabel() const { return total_; }

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString folder_;
    QButtonGroup* continents_;
    QListWidget* list_;
    QLabel* continentCount_;
    QLabel* total_;
};
