/*
 * Builds the "Morvik Macros" window: three bank options with Load and Save above, and eight rows
 * of F-key label, title box and contents box. A bank click and a double click on a contents box
 * are passed on as signals; the window stores no macros itself. Text goes in through setMacro and
 * out through title and contents. These convert line breaks between the stored CR LF and the
 * boxes' LF.
 */
#include "macros/ui/Macros.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "macros/MacroBank.h"
#include "macros/MacroSetFile.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

Macros::Macros(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Macros"));
    setWindowTitle(QStringLiteral("Morvik Macros"));
    auto* layout = new QVBoxLayout(this);

    auto* options = new QHBoxLayout;
    bank_ = new QButtonGroup(this);
    for (int b = 0; b < 3; ++b) {
        QRadioButton* o = option(QStringLiteral("Bank%1").arg(MacroBank::captionOf(b)),
                                 MacroBank::captionOf(b));
        // Each button's id is its bank number, so checkedId reads the bank directly.
        bank_->addButton(o, b);
        options->addWidget(o);
    }
    // Normal is ticked from the start, so chosenBank returns 0 before any click.
    bank_->button(0)->setChecked(true);
    connect(bank_, &QButtonGroup::idClicked, this, [this] { emit bankOptionClicked(); });
    save_ = button(QStringLiteral("SaveMacros"), QStringLiteral("Save"));
    save_->setToolTip(QStringLiteral("Save all Normal bank macros to a selected file"));
    load_ = button(QStringLiteral("LoadMacros"), QStringLiteral("Load"));
    load_->setToolTip(QStringLiteral("Load all Normal bank macros from a selected file"));
    options->addStretch(1);
    options->addWidget(load_);
    options->addWidget(save_);
    layout->addLayout(options);

    auto* grid = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        // Rows 0 to 7 are labelled F5 to F12 (i + 5).
        fLabels_[i] = label(QStringLiteral("Flabel%1").arg(i), QStringLiteral("F%1").arg(i + 5));
        titles_[i] = box(QStringLiteral("MacroTitle%1").arg(i),
                         QStringLiteral("F%1 title").arg(i + 5));
        titles_[i]->setMaxLength(MacroSetFile::kTitleWidth);
        auto* contents = named(new QPlainTextEdit, QStringLiteral("MacroContents%1").arg(i),
                               QStringLiteral("F%1 contents").arg(i + 5));
        contents->setFixedHeight(fontMetrics().lineSpacing() * 2 + 10);
        // A plain text edit receives mouse events on its viewport, so the filter goes there.
        contents->viewport()->installEventFilter(this);
        contents_[i] = contents;
        grid->addWidget(fLabels_[i], i, 0);
        grid->addWidget(titles_[i], i, 1);
        grid->addWidget(contents, i, 2);
    }
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid);
    resize(720, 420);
}

// checkedId is -1 when no option is ticked; that case falls back to bank 0.
int Macros::chosenBank() const { return qMax(0, bank_->checkedId()); }

void Macros::chooseBank(int bank) {
    // A bank number with no button gives null and changes nothing.
    if (QAbstractButton* b = bank_->button(bank)) {
        b->setChecked(true);
    }
}

QString Macros::title(int i) const { return titles_.at(i)->text(); }

QString Macros::contents(int i) const {
    // The box shows line breaks as LF; a macro keeps them as the operator typed them (CR LF).
    QString text = contents_.at(i)->toPlainText();
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

void Macros::setMacro(int i, const QString& title, const QString& contents) {
    titles_.at(i)->setText(title);
    QString shown = contents;
    // CR LF is replaced before a lone CR, so a CR LF pair becomes one line break.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    contents_.at(i)->setPlainText(shown);
}

bool Macros::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 8; ++i) {
            if (watched == contents_[i]->viewport()) {
                emit editRequested(i);
                // The double click is consumed, so the box does not also act on it.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Macros::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}
