#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Pelkor;

// The "Location" window: a latitude and longitude in decimal degrees become a locator that
// can be sent to the QSO panel. It uses the main window's locator component and stays above
// the other windows. Opening it resets the component and empties the boxes.
//
// The main window connects locatorSent() to copy the locator into the QSO panel's locator
// box (and run its distance line), and QDialog::finished() to put the focus back on the
// transmit text box, which covers every way of closing the window.
class Loc : public QDialog {
    Q_OBJECT
public:
    explicit Loc(Pelkor& pelkor, QWidget* parent = nullptr);

signals:
    void locatorSent(const QString& locator);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void latitudeEntered();
    void longitudeEntered();
    void send();

    Pelkor& pelkor_;
    QLineEdit* latitude_;
    QLineEdit* longitude_;
    QLineEdit* locator_;
    QPushButton* send_;
};
