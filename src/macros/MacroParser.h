#pragma once

#include <QList>
#include <QString>

// A macro text taken apart into literal runs and tags, with the first fatal error if any.
struct MacroItem {
    enum class Kind { Literal, Tag, File };
    Kind kind;
    QString text;  // the literal text, the lower-cased tag body, or the file name
};

struct ParsedMacro {
    QList<MacroItem> items;
    QString error;  // the reason of the first fatal error; empty when the text is sound
};

// Every tag body the language knows (lower case).
bool isKnownMacroTag(const QString& body);

ParsedMacro parseMacro(const QString& text);
