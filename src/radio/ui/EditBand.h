#pragma once

#include <QPointer>
#include <QWidget>

class BandLists;
class QPlainTextEdit;

// The band editor: the band file as text in one fixed-pitch box. Closing after a change asks
// "Save changes ?"; Yes rewrites the file and reloads the band lists.
class EditBand : public QWidget {
    Q_OBJECT
public:
    static const QString kCaption;  // "Edit Band freq."

    // bandLists reloads after a save; focusTarget (the typing box) gets the focus on closing.
    EditBand(BandLists* bandLists, QWidget* focusTarget, QWidget* parent = nullptr);

    bool changed() const { return changed_; }
    QPlainTextEdit* textBox() const { return text_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BandLists* bandLists_;
    QPointer<QWidget> focusTarget_;
    QPlainTextEdit* text_;
    bool changed_ = false;
    void markChanged();
    bool save();
};
