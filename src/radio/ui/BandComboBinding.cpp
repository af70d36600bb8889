#include "radio/ui/BandComboBinding.h"

#include <QComboBox>
#include <QSignalBlocker>

#include "radio/model/BandList.h"

BandComboBinding::BandComboBinding(BandLists* bands, QComboBox* bandCombo)
    : QObject(bandCombo), bands_(bands), combo_(bandCombo) {
    connect(bands_, &BandLists::loaded, this, &BandComboBinding::refill);
    refill();
}

void BandComboBinding::refill() {
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->addItems(bands_->listTexts());
    combo_->setCurrentIndex(-1);
}
