#pragma once

#include <QObject>

class BandLists;
class QComboBox;

// Keeps the main window's band selector (BandCombo) filled with the bands' list texts. A
// reload refills it with no band selected and without looking like a choice by the operator.
class BandComboBinding : public QObject {
    Q_OBJECT
public:
    BandComboBinding(BandLists* bands, QComboBox* bandCombo);

private:
    BandLists* bands_;
    QComboBox* combo_;
    void refill();
};
