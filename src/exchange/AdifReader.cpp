/*
 * Turns the bytes of an .adi file into an AdifFile of header fields and records. parse drops a
 * UTF-8 byte-order mark and test-decodes the bytes to choose between UTF-8 and ISO-8859-1.
 * Parser::run then reads the header leniently, skipping anything that does not parse, and reads
 * the records strictly, stopping at the first fault. Line numbers for fields and faults come from
 * lineAt, which counts forward through the bytes, and fail keeps only the first fault in file_.
 */
#include "exchange/AdifReader.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

QString AdifFile::errorText() const {
    QString where = QStringLiteral("line %1").arg(errorLine);
    if (!errorField.isEmpty()) {
        where += QStringLiteral(", field ") + errorField;
    }
    return where + QStringLiteral(": ") + error;
}

namespace {

bool isNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// For "<CALL:6:S>" the name is "CALL", the length is 6, and end is the index just past ">"; the
// type indicator is not kept.
struct Tag {
    QString name;           // upper case
    qsizetype length = -1;  // -1: no length (EOH, EOR)
    qsizetype end = 0;      // index after ">"
};

class Parser {
public:
    Parser(const QByteArray& data, bool utf8) : d_(data), utf8_(utf8) {}

    AdifFile run() {
        qsizetype pos = 0;
        // A header is read only when <EOH> comes before the first <EOR>. Otherwise records start
        // at byte 0 and a later <EOH> is stepped over. Adding 5 skips the tag itself.
        const qsizetype eoh = findTag("<EOH>");
        const qsizetype eor = findTag("<EOR>");
        if (eoh >= 0 && (eor < 0 || eoh < eor)) {
            readHeader(eoh);
            pos = eoh + 5;
        }
        readRecords(pos);
        return std::move(file_);
    }

private:
    // Index of the first occurrence of a tag like "<EOR>", in any case; -1 when absent.
    qsizetype findTag(const char* tag) const {
        const QByteArray upper = QByteArray(tag).toUpper();
        const QByteArray lower = QByteArray(tag).toLower();
        // Bytes are compared one by one against either case, so a mixed-case "<eOr>" matches too.
        for (qsizetype i = d_.indexOf('<'); i >= 0; i = d_.indexOf('<', i + 1)) {
            bool match = i + upper.size() <= d_.size();
            for (qsizetype k = 0; match && k < upper.size(); ++k) {
                match = d_[i + k] == upper[k] || d_[i + k] == lower[k];
            }
            if (match) {
                return i;
            }
        }
        return -1;
    }

    // Counts only forward from where it last stopped, so indexes must not decrease; a smaller
    // index gets the line already reached. An LF or a lone CR ends a line, and a CR LF pair counts
    // once.
    int lineAt(qsizetype index) {
        for (; lineScan_ < index && lineScan_ < d_.size(); ++lineScan_) {
            const char c = d_[lineScan_];
            if (c == '\n' ||
                (c == '\r' && (lineScan_ + 1 >= d_.size() || d_[lineScan_ + 1] != '\n'))) {
                ++line_;
            }
        }
        return line_;
    }

    // A tag at index i ("<" there); nothing when the text is not a well-formed tag.
    std::optional<Tag> tagAt(qsizetype i) const {
        qsizetype p = i + 1;
        const qsizetype nameStart = p;
        while (p < d_.size() && isNameChar(d_[p])) {
            ++p;
        }
        if (p == nameStart || p >= d_.size()) {
            return std::nullopt;
        }
        Tag tag;
        tag.name = QString::fromLatin1(d_.mid(nameStart, p - nameStart)).toUpper();
        if (d_[p] == '>') {
            tag.end = p + 1;
            return tag;
        }
        if (d_[p] != ':') {
            return std::nullopt;
        }
        ++p;
        const qsizetype digits = p;
        while (p < d_.size() && d_[p] >= '0' && d_[p] <= '9') {
            ++p;
        }
        // One to nine digits keep the length below 10^9. The type indicator after the digits is
        // skipped without being checked.
        if (p == digits || p - digits > 9 || p >= d_.size()) {
            return std::nullopt;
        }
        tag.length = d_.mid(digits, p - digits).toLongLong();
        if (d_[p] == ':') {  // data type indicator
            ++p;
            while (p < d_.size() && isNameChar(d_[p])) {
                ++p;
            }
        }
        if (p >= d_.size() || d_[p] != '>') {
            return std::nullopt;
        }
        tag.end = p + 1;
        return tag;
    }

    // True when only blanks and line ends lie between index and the next "<" or the end.
    bool endsData(qsizetype index) const {
        while (index < d_.size() && isSpace(d_[index])) {
            ++index;
        }
        return index >= d_.size() || d_[index] == '<';
    }

    // Where the data of a field starting at start with the given length ends; -1 when the
    // file ends first.
    qsizetype dataEnd(qsizetype start, qsizetype length) const {
        const qsizetype byteEnd = start + length;
        if (!utf8_) {
            return byteEnd <= d_.size() ? byteEnd : -1;
        }
        // Count characters: a UTF-8 lead byte starts one, continuation bytes do not.
        qsizetype charEnd = start;
        for (qsizetype n = 0; n < length && charEnd < d_.size(); ++n) {
            ++charEnd;
            while (charEnd < d_.size() && (uchar(d_[charEnd]) & 0xC0) == 0x80) {
                ++charEnd;
            }
        }
        // The byte count is usable only inside the data and not in the middle of a multi-byte
        // character.
        const bool byteFits =
            byteEnd <= d_.size() && (byteEnd == d_.size() || (uchar(d_[byteEnd]) & 0xC0) != 0x80);
        // The byte count wins when both counts agree, when it ends at a tag or the end, or when
        // the character count does not. For example, in "<NAME:5>Søren <" the ø is two bytes, so
        // byteEnd falls before "n", where no tag follows. charEnd falls after "n", before " <", so
        // the character count is taken below.
        if (byteFits && (byteEnd == charEnd || endsData(byteEnd) || !endsData(charEnd))) {
            return byteEnd;
        }
        // Otherwise the character count is taken if the byte count overruns the data or the
        // character count ends at a tag. Recounting rejects it when the file ended before length
        // characters.
        if (charEnd <= d_.size() && (byteEnd > d_.size() || endsData(charEnd))) {
            qsizetype counted = 0;
            for (qsizetype k = start; k < charEnd; ++k) {
                counted += (uchar(d_[k]) & 0xC0) != 0x80 ? 1 : 0;
            }
            return counted == length ? charEnd : -1;
        }
        return byteFits ? byteEnd : -1;
    }

    QString decode(qsizetype start, qsizetype end) const {
        const QByteArray bytes = d_.mid(start, end - start);
        return utf8_ ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    }

    // Only the first fault is kept, so later calls cannot overwrite the line and field of the
    // fault that stopped reading.
    void fail(qsizetype at, const QString& field, const QString& what) {
        if (file_.ok()) {
            file_.errorLine = lineAt(at);
            file_.errorField = field;
            file_.error = what;
        }
    }

    // Reads one field whose tag is at i; returns the index after its data, -1 on failure.
    qsizetype readField(qsizetype i, const Tag& tag, AdifRecord& into) {
        const qsizetype end = dataEnd(tag.end, tag.length);
        if (end < 0) {
            fail(i, tag.name,
                 QStringLiteral("the file ends inside the field's data (it is cut short)"));
            return -1;
        }
        const int line = lineAt(i);
        if (into.fields.isEmpty()) {
            into.line = line;
        }
        into.fields.append({tag.name, decode(tag.end, end), line});
        return end;
    }

    // Header: free text with fields, up to <EOH> at eoh. Text that is not a tag is skipped.
    void readHeader(qsizetype eoh) {
        qsizetype pos = 0;
        while (true) {
            const qsizetype i = d_.indexOf('<', pos);
            if (i < 0 || i >= eoh) {
                return;
            }
            const auto tag = tagAt(i);
            // Stray "<" and length-less tags in the header's free text are stepped over one byte
            // at a time.
            if (!tag || tag->length < 0) {
                pos = i + 1;
                continue;
            }
            const qsizetype end = readField(i, *tag, file_.header);
            if (end < 0) {
                // ok() looks only at error, so clearing it means the header never fails the file.
                file_.error.clear();  // free text that only looked like a field
                pos = i + 1;
                continue;
            }
            pos = end;
        }
    }

    void readRecords(qsizetype pos) {
        AdifRecord current;
        while (file_.ok()) {
            const qsizetype i = d_.indexOf('<', pos);
            if (i < 0) {
                break;
            }
            const auto tag = tagAt(i);
            if (!tag) {
                const qsizetype close = d_.indexOf('>', i);
                // The quoted text runs to the next ">" but at most 40 bytes, or 20 bytes when no
                // ">" follows.
                const QByteArray text =
                    d_.mid(i, close < 0 ? 20 : qMin<qsizetype>(close - i + 1, 40));
                fail(i, QString(),
                     QStringLiteral("\"%1\" is not a field tag")
                         .arg(QString::fromLatin1(text).simplified()));
                return;
            }
            if (tag->name == QLatin1String("EOR") && tag->length < 0) {
                // A doubled <EOR> adds no empty record.
                if (!current.fields.isEmpty()) {
                    file_.records.append(current);
                }
                current = AdifRecord();
                pos = tag->end;
                continue;
            }
            if (tag->name == QLatin1String("EOH") && tag->length < 0) {
                pos = tag->end;  // a second header end: nothing to read
                continue;
            }
            if (tag->length < 0) {
                fail(i, tag->name, QStringLiteral("the field has no data length"));
                return;
            }
            pos = readField(i, *tag, current);
            if (pos < 0) {
                return;
            }
        }
        // Records completed before a fault stay in records. Fields after the last <EOR> mean the
        // file was cut short, and the fault points at the last field.
        if (file_.ok() && !current.fields.isEmpty()) {
            const AdifField& last = current.fields.last();
            file_.errorLine = last.line;
            file_.errorField = last.name;
            file_.error = QStringLiteral(
                "the last record has no <EOR>: the file ends inside it (it is cut short)");
        }
    }

    const QByteArray& d_;
    bool utf8_;
    AdifFile file_;
    qsizetype lineScan_ = 0;
    int line_ = 1;
};

}  // namespace

namespace AdifReader {

AdifFile parse(const QByteArray& raw) {
    QByteArray data = raw;
    if (data.startsWith("\xEF\xBB\xBF")) {
        data.remove(0, 3);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(data);  // decoding happens on conversion
    // UTF-8 is taken only when the whole file decodes without error. data outlives the temporary
    // Parser, which holds just a reference to it.
    return Parser(data, !utf8.hasError()).run();
}

AdifFile read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AdifFile failed;
        failed.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return failed;
    }
    return parse(file.readAll());
}

}  // namespace AdifReader
