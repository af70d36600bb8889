#pragma once

#include <QWidget>

class QLabel;
class QTimer;

// The "UTC Clock" window: the UTC time of day, once a second, kept above the other windows.
class Clock : public QWidget {
    Q_OBJECT
public:
    explicit Clock(QWidget* parent = nullptr);
    QLabel* timeLabel() const { return label_; }
    void tick();

private:
    QLabel* label_;
    QTimer* timer_;
};
