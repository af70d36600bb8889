/*
 * Reads and writes the 24 macros and the name of the last set file in the operator's settings, one
 * key per value, so nothing is cached and each read goes to the store. The static helpers give
 * each bank's colour and caption.
 */
#include "macros/MacroBank.h"

#include "core/SettingsStore.h"

namespace {
const QString kSection = QStringLiteral("Macro");
}

MacroBank::Macro MacroBank::macro(int number) const {
    // Numbers outside 0-23 read as an empty macro, and setMacro drops writes to them, so no key
    // past "Contents 23" is ever made.
    if (number < 0 || number >= kMacroCount) {
        return {};
    }
    return {SettingsStore::read(application_, kSection, QStringLiteral("Title %1").arg(number)),
            SettingsStore::read(application_, kSection, QStringLiteral("Contents %1").arg(number))};
}

void MacroBank::setMacro(int number, const Macro& macro) {
    if (number < 0 || number >= kMacroCount) {
        return;
    }
    SettingsStore::write(application_, kSection, QStringLiteral("Title %1").arg(number), macro.title);
    SettingsStore::write(application_, kSection, QStringLiteral("Contents %1").arg(number),
                         macro.contents);
}

std::array<MacroBank::Macro, MacroBank::kMacroCount> MacroBank::all() const {
    std::array<Macro, kMacroCount> macros;
    for (int n = 0; n < kMacroCount; ++n) {
        // Each macro costs two settings reads.
        macros[n] = macro(n);
    }
    return macros;
}

QString MacroBank::setFileName() const {
    return SettingsStore::read(application_, kSection, QStringLiteral("MacroFileName"));
}

void MacroBank::setSetFileName(const QString& name) {
    SettingsStore::write(application_, kSection, QStringLiteral("MacroFileName"), name);
}

QColor MacroBank::colourOf(int bank) {
    switch (bank) {
    case 1: return QColor(255, 255, 192);
    case 2: return QColor(255, 192, 192);
    // Any bank other than 1 or 2, including 0, gets the Normal colour; captionOf falls back to
    // "Normal" the same way.
    default: return QColor(192, 255, 192);
    }
}

QString MacroBank::captionOf(int bank) {
    switch (bank) {
    case 1: return QStringLiteral("Shift");
    case 2: return QStringLiteral("Ctrl");
    default: return QStringLiteral("Normal");
    }
}
