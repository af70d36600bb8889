#pragma once

#include <QObject>
#include <QPointer>

#include "radio/ui/EditBand.h"

struct Session;
class BandLists;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class TypingBox;

// The band list of the QSO panel: choosing a band puts its default dial frequency into the
// QSO frequency box and stores the choice; Enter in the list goes back to typing. The
// "Edit Band" button opens the band editor.
class BandChoice : public QObject {
    Q_OBJECT
public:
    struct Controls {
        BandLists* bands;
        QComboBox* bandCombo;
        QLineEdit* qsoFrequency;
        QAbstractButton* editBand;
    };
    BandChoice(const Controls& controls, TypingBox& typing, Session& session, QObject* parent);

    void chooseBand(int index);
    void openBandEditor();
    EditBand* bandEditor() const { return editor_.data(); }

private:
    Controls c_;
    TypingBox& typing_;
    Session& session_;
    QPointer<EditBand> editor_;
};
