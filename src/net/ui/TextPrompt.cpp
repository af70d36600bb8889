#include "net/ui/TextPrompt.h"

#include <QInputDialog>
#include <QLineEdit>

void askText(QWidget* parent, const QString& objectName, const QString& title,
             const QString& label, std::function<void(const QString&)> answered, bool password) {
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setObjectName(objectName);
    dialog->setAccessibleName(label);
    dialog->setWindowTitle(title);
    dialog->setLabelText(label);
    dialog->setInputMode(QInputDialog::TextInput);
    if (password) {
        dialog->setTextEchoMode(QLineEdit::Password);
    }
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [answered = std::move(answered)](const QString& text) { answered(text); });
    dialog->open();
}
