#pragma once

#include <QPushButton>

// Two-state push button whose state is its caption; the window compares captions.
class SwitchButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
public:
    explicit SwitchButton(QWidget* parent = nullptr);
    explicit SwitchButton(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
};
