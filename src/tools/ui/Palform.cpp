/*
 * Builds the palette-maker window: twenty swatch buttons, an R/G/B readout with a preview, the
 * entry list and the action buttons. The list holds the palette text. Update turns its first 20
 * entries into swatch colours, while Save and Show write every entry through PaletteFile. Swatch
 * clicks set the swatch, the entry and the readout together; ColorTable only sets the readout,
 * which Apply copies into the selected entry, and right clicks move text between entries. The
 * constructor ends in clearList(), so at least kEntries items exist before any action, which
 * pickForSwatch and update index directly.
 */
#include "tools/ui/Palform.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

#include "tools/PaletteFile.h"
#include "widgets/ControlFactory.h"

using namespace ControlFactory;

namespace {
const QString kFilter = QStringLiteral("Color files (*.pal)");
const QString kTitle = QStringLiteral("PAL File Maker.");
}  // namespace

// Entries are parsed back with PaletteFile::colourOf, and update and loadFrom rely on it accepting
// this text.
QString Palform::entryText(const QColor& colour) { return u' ' + PaletteFile::lineOf(colour); }

Palform::Palform(QString palFolder, QString testFile,
                 std::function<void(const QString&)> loadPalette, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(std::move(palFolder)),
      testFile_(std::move(testFile)),
      loadPalette_(std::move(loadPalette)) {
    setObjectName(QStringLiteral("Palform"));
    setWindowTitle(QStringLiteral("Pal file maker"));
    list_ = named(new QListWidget, QStringLiteral("PalList"), QStringLiteral("Palette entries"));
    // Right clicks are caught on the viewport, where the mouse presses land; see eventFilter.
    list_->viewport()->installEventFilter(this);
    // A left click only previews the entry's colour, and picked_ and the readout stay unchanged.
    // An entry that colourOf rejects leaves the preview as it was.
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (const auto colour = PaletteFile::colourOf(item->text())) {
            preview_->setStyleSheet(QStringLiteral("background-color: %1").arg(colour->name()));
        }
    });
    auto* swatchGrid = new QGridLayout;
    // Ten per row: swatch 13 goes to row 13 / 10 = 1, column 13 % 10 = 3.
    for (int i = 0; i < kEntries; ++i) {
        QPushButton* s = button(QStringLiteral("Swatch%1").arg(i), QString());
        s->setAccessibleName(QStringLiteral("Colour %1").arg(i));
        s->setFixedSize(28, 20);
        connect(s, &QPushButton::clicked, this, [this, i] {
            // The dialog starts on the swatch's current colour; cancelling returns an invalid
            // colour, which changes nothing.
            const QColor colour = QColorDialog::getColor(colours_[i], this);
            if (colour.isValid()) {
                pickForSwatch(i, colour);
            }
        });
        swatches_[i] = s;
        swatchGrid->addWidget(s, i / 10, i % 10);
    }
    red_ = label(QStringLiteral("RedValue"), QStringLiteral("0"));
    green_ = label(QStringLiteral("GreenValue"), QStringLiteral("0"));
    blue_ = label(QStringLiteral("BlueValue"), QStringLiteral("0"));
    preview_ = label(QStringLiteral("Preview"), QString());
    preview_->setAccessibleName(QStringLiteral("Picked colour"));
    preview_->setFixedSize(40, 20);
    QPushButton* colorTable = button(QStringLiteral("ColorTable"), QStringLiteral("ColorTable"));
    connect(colorTable, &QPushButton::clicked, this, [this] {
        const QColor colour = QColorDialog::getColor(picked_, this);
        if (colour.isValid()) {
            pickColour(colour);
        }
    });
    QPushButton* applyButton = button(QStringLiteral("Apply"), QStringLiteral("Apply"));
    connect(applyButton, &QPushButton::clicked, this, &Palform::apply);
    QPushButton* save = button(QStringLiteral("Save"), QStringLiteral("Save"));
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getSaveFileName(this, kTitle, folder_, kFilter);
        if (!path.isEmpty()) {
            saveTo(path);
        }
    });
    QPushButton* load = button(QStringLiteral("Load"), QStringLiteral("Load"));
    connect(load, &QPushButton::clicked, this, [this] {
        // The list is emptied only once a file is chosen: a cancelled dialog keeps the work.
        const QString path = QFileDialog::getOpenFileName(this, kTitle, folder_, kFilter);
        if (!path.isEmpty()) {
            loadFrom(path);
        }
    });
    QPushButton* clear = button(QStringLiteral("ClearList"), QStringLiteral("Clear list"));
    connect(clear, &QPushButton::clicked, this, &Palform::clearList);
    QPushButton* updateButton = button(QStringLiteral("Update"), QStringLiteral("Update"));
    connect(updateButton, &QPushButton::clicked, this, &Palform::update);
    QPushButton* showButton = button(QStringLiteral("Show"), QStringLiteral("Show"));
    connect(showButton, &QPushButton::clicked, this, &Palform::show_);

    auto* values = new QGridLayout;
    values->addWidget(label(QStringLiteral("ValueHeading"),
                            QStringLiteral("R                 G               B")),
                      0, 0, 1, 3);
    values->addWidget(red_, 1, 0);
    values->addWidget(green_, 1, 1);
    values->addWidget(blue_, 1, 2);
    values->addWidget(preview_, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {colorTable, applyButton, save, load, clear, updateButton, showButton}) {
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(swatchGrid);
    layout->addLayout(values);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    clearList();
    resize(480, 420);
}

QColor Palform::swatchColour(int i) const { return colours_.at(i); }

void Palform::setSwatch(int i, const QColor& colour) {
    colours_[i] = colour;
    swatches_[i]->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

QStringList Palform::entries() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i) {
        texts.append(list_->item(i)->text());
    }
    return texts;
}

void Palform::message(const QString& text) { QMessageBox::warning(this, windowTitle(), text); }

void Palform::pickForSwatch(int i, const QColor& colour) {
    pickColour(colour);
    setSwatch(i, colour);
    list_->item(i)->setText(entryText(colour));  // the list always holds the 20 entries
}

void Palform::pickColour(const QColor& colour) {
    picked_ = colour;
    red_->setText(QString::number(colour.red()));
    green_->setText(QString::number(colour.green()));
    blue_->setText(QString::number(colour.blue()));
    preview_->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
}

void Palform::apply() {
    QListWidgetItem* item = list_->currentItem();
    // The current item can remain after the selection is cleared, so a selection is required as
    // well.
    if (!item || !item->isSelected()) {
        return;  // nothing chosen to apply to
    }
    // The colour is rebuilt from the readout labels, which pickColour keeps equal to picked_; the
    // swatch changes only on the next Update.
    item->setText(entryText(QColor(red_->text().toInt(), green_->text().toInt(), blue_->text().toInt())));
}

bool Palform::saveTo(const QString& path) {
    QString error;
    if (!PaletteFile::write(path, entries(), &error)) {
        message(error);
        return false;
    }
    return true;
}

bool Palform::loadFrom(const QString& path) {
    const PaletteFile::ReadResult read = PaletteFile::read(path);
    // On a failed read the list and the swatches are left untouched.
    if (!read.ok) {
        message(read.error);
        return false;
    }
    list_->clear();
    QStringList bad;
    for (const QString& line : read.lines) {
        const auto colour = PaletteFile::colourOf(line);
        // Each file line gives one list item, so line positions are kept. A line that is not a
        // colour becomes an empty item, and only the non-blank ones are reported.
        if (!colour && !line.trimmed().isEmpty()) {
            bad.append(PaletteFile::quoted(line));
        }
        list_->addItem(colour ? entryText(*colour) : QString());
    }
    // Short files are padded so the list again holds at least kEntries items.
    while (list_->count() < kEntries) {
        list_->addItem(QString());
    }
    // Swatches are refreshed only for files of at most 20 lines, and only up to the first entry
    // colourOf rejects: if entry 5 is rejected, swatches 0-4 change and 5-19 keep their old
    // colours. A longer file leaves every swatch as it was.
    if (read.lines.size() <= kEntries) {
        for (int i = 0; i < kEntries; ++i) {
            const auto colour = PaletteFile::colourOf(list_->item(i)->text());
            if (!colour) {
                break;
            }
            setSwatch(i, *colour);
        }
    }
    if (!bad.isEmpty()) {
        message(QStringLiteral("These lines are not three numbers 0-255 and were left empty:\n") +
                bad.join(u'\n'));
    }
    return true;
}

void Palform::clearList() {
    list_->clear();
    for (int i = 0; i < kEntries; ++i) {
        list_->addItem(QString());
    }
}

// Rebuilds all 20 swatches from the first 20 entries. An entry colourOf rejects is rewritten as
// white and its swatch turned white. Items past the 20th are not touched.
void Palform::update() {
    for (int i = 0; i < kEntries; ++i) {
        QListWidgetItem* item = list_->item(i);
        const auto colour = PaletteFile::colourOf(item->text());
        if (!colour) {
            item->setText(entryText(Qt::white));
        }
        setSwatch(i, colour.value_or(QColor(Qt::white)));
    }
}

void Palform::show_() {
    QString error;
    // The callback runs only after a successful write; on an error the operator sees the message
    // instead.
    if (!PaletteFile::write(testFile_, entries(), &error)) {
        message(error);
        return;
    }
    loadPalette_(testFile_);
}

void Palform::moveEntry(int from) {
    QListWidgetItem* source = list_->item(from);
    QListWidgetItem* target = list_->currentItem();
    if (!source || !target || !target->isSelected() || source == target) {
        return;  // nowhere to copy to, or onto itself (it would only be emptied)
    }
    // The entry is moved, not copied: the target takes the text and the source is emptied. The
    // swatches wait for Update.
    target->setText(source->text());
    source->setText(QString());
}

bool Palform::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            if (QListWidgetItem* item = list_->itemAt(mouse->position().toPoint())) {
                moveEntry(list_->row(item));
            }
            // Swallowing the press keeps the list from making the clicked row current and
            // selected. currentItem() therefore stays the entry chosen by the last left click,
            // which moveEntry uses as its target.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Palform::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    emit closed();
}
