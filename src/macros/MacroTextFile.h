#pragma once

#include <QByteArray>
#include <QString>

// A text file named by a macro's file tag. The name is taken inside the text folder only: an
// absolute name, a drive letter or a ".." never reaches the file system. Each part of the name
// is matched without regard to letter case.
struct MacroTextFile {
    enum class Status { Found, Missing, OutsideFolder };
    Status status = Status::Missing;
    QString text;  // every line followed by one carriage return, when found

    static MacroTextFile read(const QString& folder, const QString& name);
    // 8-bit text with each line (ended by CR LF, LF or CR) followed by one carriage return.
    static QString linesEndingInCr(const QByteArray& bytes);
};
