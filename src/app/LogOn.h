#pragma once

#include <QWidget>

class QLineEdit;

// The log-on window: the operator types a callsign and presses Enter. The callsign, in upper
// case, is stored as LastCall and reported by loggedOn(); the window then closes.
class LogOn : public QWidget {
    Q_OBJECT
public:
    explicit LogOn(QWidget* parent = nullptr);

    QLineEdit* callsignBox() const { return callsign_; }

signals:
    void loggedOn(const QString& callsign);

private:
    void accept();

    QLineEdit* callsign_;
};
