#pragma once

#include <QLineEdit>

// A read-only text box that reports a click on it (the transmit frequency box opens the
// receive frequency entry this way).
class ClickBox : public QLineEdit {
    Q_OBJECT
public:
    explicit ClickBox(QWidget* parent = nullptr);

signals:
    // The left button was released over the box.
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
