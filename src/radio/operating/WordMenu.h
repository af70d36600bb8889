#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QWidget;
class TypingBox;

// The word picked from a receive pane and the popup menu that acts on it. The menu's first
// line shows the word; the entries that act on it are added by the QSO panel.
class WordMenu : public QObject {
    Q_OBJECT
public:
    WordMenu(QWidget* window, TypingBox& typing, QObject* parent);

    QString selectedWord() const { return selectedWord_; }
    void setSelectedWord(const QString& word) { selectedWord_ = word; }
    QMenu* menu() const { return menu_; }

    // A word chosen in the main receive pane: trimmed, the slashed zero made a 0, kept as the
    // selected word, and the popup opens at the pointer.
    void wordChosen(const QString& word);

signals:
    // A word was chosen in the main receive pane; the popup opens next.
    void wordSelected(const QString& word);

private:
    QMenu* menu_;
    QAction* title_;
    QString selectedWord_;
};
