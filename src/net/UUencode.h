#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The classic uuencode block of a file, as the QSL mail carries its pictures:
//   "begin 664 NAME" LF, data lines of 45 bytes (the last one shorter; a length that is a
//   multiple of 45, an empty file included, ends with a line of length zero), a line holding
//   only "`" and "end", every line ended by a single LF.
// A data line is a length character (count + 32) and four characters per three bytes, each
// 6-bit value v written as v + 32, with every blank written as "`" (character 96). The last
// group of a short last line is completed with blanks (byte 32); the length character still
// gives the true count.
//
// NAME is the text after the last "/" or "\" of the path.
QByteArray uuencodeBytes(const QByteArray& data, const QString& name);

// The block of a file; nothing when the file cannot be read.
std::optional<QByteArray> UUencode(const QString& path);

// The header name of a path: the text after its last "/" or "\".
QString uuencodeName(const QString& path);
