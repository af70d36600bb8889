#pragma once

#include <QPlainTextEdit>

// Receive text pane: received characters are appended one at a time; clicking a word reports
// it with the mouse button used. Text received while TransmitFlag is set (the echo of the
// station's own transmission) is shown in its own colour.
class RXControl : public QPlainTextEdit {
    Q_OBJECT
    Q_PROPERTY(bool TransmitFlag READ TransmitFlag WRITE setTransmitFlag)
public:
    static constexpr int kMaximumLines = 5000;

    explicit RXControl(QWidget* parent = nullptr);

    // Appends one received character: 13 starts a new line, and so does 10 unless it follows
    // a 13 (lines end with 13 10 on the air, or with 10 alone from some stations), 8 removes
    // the last character, other control codes are dropped,
    // the rest are 8-bit character codes (216 is the slashed zero).
    void AddChar(int code);
    void ClearPane();

    bool TransmitFlag() const { return transmitFlag_; }
    void setTransmitFlag(bool on);

    // The word (run of non-blank characters) at a point of the viewport, empty if none.
    QString wordAt(const QPoint& viewportPos) const;

signals:
    // A word was clicked: button is the Qt::MouseButton value (1 left, 2 right, 4 middle).
    void wordChosen(int button, const QString& word);
    // A word was double-clicked.
    void wordDoubleClicked(int button, const QString& word);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool transmitFlag_ = false;
    bool lastWasCarriageReturn_ = false;
    void appendText(const QString& text);
};
