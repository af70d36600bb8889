/*
 * A small always-on-top summary window that never takes keyboard focus. showContact fills it, and
 * its Delete button asks, through deleteRequested, for the look-up results to be emptied.
 */
#include "logbook/ui/CheckLog.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "widgets/ControlFactory.h"

using namespace ControlFactory;

CheckLog::CheckLog(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("Checklogview"));
    setWindowTitle(QStringLiteral("CheckLog"));
    setAccessibleName(QStringLiteral("CheckLog"));
    // Together with WindowDoesNotAcceptFocus and the NoFocus policies below, this keeps keystrokes
    // going to the main window when the summary appears.
    setAttribute(Qt::WA_ShowWithoutActivating);

    textBox = named(new QPlainTextEdit, QStringLiteral("Text1"), QStringLiteral("Last contact"));
    textBox->setReadOnly(true);
    textBox->setFocusPolicy(Qt::NoFocus);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    // Courier New, with the system fixed font as fallback, keeps the summary's columns aligned.
    fixed.setFamilies({QStringLiteral("Courier New"),
                       QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    textBox->setFont(fixed);
    textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    deleteButton = button(QStringLiteral("Command1"), QStringLiteral("Delete"));
    deleteButton->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(textBox, 1);
    layout->addWidget(deleteButton, 0, Qt::AlignRight);
    resize(460, 200);

    // The signal is emitted before close(), so its receivers run while the window is still open.
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        emit deleteRequested();
        close();
    });
}

void CheckLog::showContact(const QString& text) {
    textBox->clear();
    // The window is moved to the top-left only when it was hidden; a visible window stays where
    // the user placed it.
    if (!isVisible()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().topLeft());
        }
        show();
    }
    // The text's \r\n line ends are turned into \n before it is shown.
    textBox->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QString CheckLog::text() const {
    return textBox->toPlainText();
}
