/*
 * Turns bytes into a uuencode block of 45-byte lines, and reads a file into one; the header name
 * is cut from the path by uuencodeName.
 */
#include "net/UUencode.h"

#include <QFile>

namespace {
constexpr int kLineBytes = 45;

// Keeps the low six bits and adds 32; a value of 0 would give a blank, which is written as "`".
char sixBits(int value) {
    const char c = char((value & 63) + 32);
    return c == ' ' ? '`' : c;
}
}  // namespace

QString uuencodeName(const QString& path) {
    // When the path has neither separator both searches give -1, so mid(0) returns the whole path.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QByteArray uuencodeBytes(const QByteArray& data, const QString& name) {
    QByteArray out = "begin 664 " + name.toUtf8() + '\n';
    const qsizetype length = data.size();
    // One more line than there are full lines: 90 bytes give 45, 45 and a zero-length line.
    const qsizetype lines = length / kLineBytes + 1;
    // A data line takes at most 62 characters: one length character, 60 encoded characters and the
    // LF.
    out.reserve(out.size() + lines * 62 + 8);
    for (qsizetype line = 0; line < lines; ++line) {
        const qsizetype start = line * kLineBytes;
        const int count = int(qMin<qsizetype>(kLineBytes, length - start));
        QByteArray bytes = data.mid(start, count);
        while (bytes.size() % 3 != 0) {
            bytes.append(' ');
        }
        out.append(sixBits(count));
        for (qsizetype i = 0; i < bytes.size(); i += 3) {
            const int a = uchar(bytes[i]);
            const int b = uchar(bytes[i + 1]);
            const int c = uchar(bytes[i + 2]);
            out.append(sixBits(a >> 2));
            out.append(sixBits(((a & 3) << 4) | (b >> 4)));
            out.append(sixBits(((b & 15) << 2) | (c >> 6)));
            out.append(sixBits(c & 63));
        }
        out.append('\n');
    }
    out.append("`\nend\n");
    return out;
}

std::optional<QByteArray> UUencode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return uuencodeBytes(file.readAll(), uuencodeName(path));
}
