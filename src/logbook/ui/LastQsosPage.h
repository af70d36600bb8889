#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;

// The lower tab strip's "Last QSOs" page: the three newest contacts of the logbook.
class LastQsosPage : public QWidget {
    Q_OBJECT
public:
    explicit LastQsosPage(QWidget* parent = nullptr);

    // last_three_qsos: refills the box from the logbook; the count shows the logbook's
    // record count when it holds three or more.
    void refresh(const QString& logbookPath);

    QPlainTextEdit* box;  // LastQsos
    QLabel* count;        // LastQsoCount
};
