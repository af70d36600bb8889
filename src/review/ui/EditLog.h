#pragma once

#include <QWidget>

#include "review/LogRecordEditor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The "Edit Log" window: one logbook record in a 20-row grid of titles and values, edited
// through a text box (`Indtast`) or a list (`Combo1`) laid over the current value cell.
// "Save and Exit" asks "Sure to save changes????"; Yes rewrites exactly that record in the
// logbook. Nothing is written before Yes.
class EditLog : public QWidget {
    Q_OBJECT
public:
    struct Files {
        QString logbook;   // the logbook the record belongs to
        QString bandList;  // Lister/Band.lst
        QString modeList;  // Lister/Modes.lst
    };

    // The record must exist (1 <= qsoNumber <= count).
    EditLog(const Files& files, int qsoNumber, const LogRecord& record,
            const LogRecordEditor::Context& context, QWidget* parent = nullptr);

    const LogRecordEditor& values() const { return editor_; }
    QTableWidget* grid() const { return grid_; }
    QLineEdit* textEditor() const { return indtast_; }
    QComboBox* listEditor() const { return combo_; }

    // "Save and Exit": the question, the write on Yes, then the window closes. A write that
    // fails is reported and the window stays open with its values.
    void saveAndExit();

signals:
    void saved(int qsoNumber);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool gridKey(QKeyEvent* key);
    void startText(int row, const QString& text);
    void startList(int row);
    void endText();
    void endList();
    void cancelEdit();
    void placeOver(QWidget* editor, int row);
    void showValues();
    void moveOn(int row);

    Files files_;
    LogRecordEditor editor_;
    QTableWidget* grid_;
    QLineEdit* indtast_;
    QComboBox* combo_;
    QPushButton* save_;
    int editRow_ = -1;
};
