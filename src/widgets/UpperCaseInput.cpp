/*
 * Upper-cases each user edit; setText() emits no textEdited, so it cannot loop, and the cursor is
 * put back afterwards.
 */
#include "widgets/UpperCaseInput.h"

void makeUpperCaseInput(QLineEdit* box) {
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = box->cursorPosition();
            box->setText(upper);
            box->setCursorPosition(cursor);
        }
    });
}
