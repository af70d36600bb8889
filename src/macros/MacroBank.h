#pragma once

#include <QColor>
#include <QString>

#include <array>

// The station's 24 macros, three banks of eight, stored per operator in the settings store's
// section "Macro" under "Title n" and "Contents n". A key never written reads as empty: there
// are no built-in macros.
class MacroBank {
public:
    static constexpr int kMacroCount = 24;
    static constexpr int kBankSize = 8;

    struct Macro {
        QString title;
        QString contents;
        bool operator==(const Macro&) const = default;
    };

    explicit MacroBank(QString applicationName) : application_(std::move(applicationName)) {}

    Macro macro(int number) const;  // 0-23; out of range: empty
    void setMacro(int number, const Macro& macro);
    std::array<Macro, kMacroCount> all() const;

    // "MacroFileName": the name of the set file loaded last.
    QString setFileName() const;
    void setSetFileName(const QString& name);

    // Bank 0 "Normal", 1 "Shift", 2 "Ctrl": its first macro number and button colour.
    static int firstOf(int bank) { return bank * kBankSize; }
    static QColor colourOf(int bank);
    static QString captionOf(int bank);

private:
    QString application_;
};
