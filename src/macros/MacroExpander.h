#pragma once

#include <QString>
#include <QStringList>

class MacroContext;

// The result of expanding one macro text.
struct MacroExpansion {
    QString text;          // for the transmit pane; empty after a failure
    bool failed = false;   // a fatal error: nothing was done and nothing is sent
    QStringList messages;  // complete message texts for the operator, in order
};

// The macro tag language. Literal text is copied; a tag between "<" and ">" is replaced by a
// value or carried out as an action; "<<" is one literal "<". The whole text is checked before
// any tag acts, so a macro with a bad tag logs, clears and sends nothing. Values and actions
// then run in reading order: "<callsign><clear_qso>" sends the callsign and empties the panel.
class MacroExpander {
public:
    explicit MacroExpander(MacroContext& context) : context_(context) {}

    // `macroNumber` (1-8, the button index plus one) only names the macro in messages.
    MacroExpansion ExpandMacroContents(int macroNumber, const QString& text);

    // "Error in macro " + " " + number + ": " + reason.
    static QString errorText(int macroNumber, const QString& reason);

    // Markers the transmit pane acts on while it sends.
    static const QString kStartMarker;  // 'start'
    static const QString kStopMarker;   // 'stop'
    static constexpr char16_t kCwIdCharacter = 18;

private:
    MacroContext& context_;
};
