#include "net/SmtpReplyReader.h"

namespace {
// A server that never ends its line or its reply is cut off here: what came so far becomes
// a reply of its own, which the dialogue then rejects.
constexpr qsizetype kMaxPending = 64 * 1024;
constexpr qsizetype kMaxLines = 1000;

int codeOf(const QString& line) {
    if (line.size() < 3) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        if (!line[i].isDigit()) {
            return 0;
        }
    }
    return line.left(3).toInt();
}
}  // namespace

void SmtpReplyReader::reset() {
    partial_.clear();
    lines_.clear();
}

QList<SmtpReply> SmtpReplyReader::feed(const QByteArray& bytes) {
    QList<SmtpReply> replies;
    partial_.append(bytes);
    qsizetype end;
    while ((end = partial_.indexOf('\n')) >= 0 || partial_.size() > kMaxPending) {
        const bool cut = end < 0;
        QByteArray raw = cut ? partial_ : partial_.left(end);
        partial_.remove(0, cut ? partial_.size() : end + 1);
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        const QString line = QString::fromUtf8(raw);
        lines_.append(line);
        const bool more = line.size() > 3 && line[3] == QLatin1Char('-') && codeOf(line) != 0;
        if (!more || cut || lines_.size() >= kMaxLines) {
            replies.append(SmtpReply{codeOf(lines_.first()), lines_});
            lines_.clear();
        }
    }
    return replies;
}
