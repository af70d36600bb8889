#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

// A file name box with a "Browse..." button beside it that opens the platform's open or save
// dialog. The box can also be typed into.
class FileChooser : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Open, Save };
    FileChooser(Kind kind, const QString& objectName, const QString& caption, const QString& filter,
                QWidget* parent = nullptr);

    QString path() const;
    void setPath(const QString& path);
    QLineEdit* box() const { return box_; }

signals:
    void pathChanged(const QString& path);

private:
    void browse();

    Kind kind_;
    QString caption_;
    QString filter_;
    QLineEdit* box_;
    QPushButton* browse_;
};
