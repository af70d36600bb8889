#pragma once

#include "app/ReceiveFrame.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Channel 1, the frame "TRX Window": the main receive pane with its level meter, the IMD
// readout, the last received line and the hidden saved-text box that Alt+Q shows over
// the pane.
class TrxWindowPanel : public ReceiveFrame {
    Q_OBJECT
public:
    explicit TrxWindowPanel(QWidget* parent = nullptr);

    // pane RXControl1, meter SMeterX1
    QLineEdit* imdValue;       // Imdvalue
    QLineEdit* textCheck;      // TextCheck
    QPushButton* clear;        // ClearTrx
    QPlainTextEdit* saveText;  // SaveText
};
