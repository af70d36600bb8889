/*
 * Turns a macro's text into the text to transmit. parseMacro splits it into literal pieces, file
 * items and tags. Literals are copied, and file items bring in a file from the context's text
 * folder through MacroTextFile. Each tag either adds a value read from the MacroContext at that
 * moment or acts on the current channel, such as clearing a pane or logging the contact. Problems
 * are gathered as messages in the MacroExpansion; a parse error or a refused log_qso ends the
 * expansion with failed set and no text.
 */
#include "macros/MacroExpander.h"

#include <QRegularExpression>

#include "geo/Pelkor.h"
#include "macros/MacroContext.h"
#include "macros/MacroParser.h"
#include "macros/MacroTextFile.h"

const QString MacroExpander::kStartMarker = QStringLiteral("'start'");
const QString MacroExpander::kStopMarker = QStringLiteral("'stop'");

namespace {

constexpr char16_t kSlashedZero = 216;
constexpr char16_t kDegree = 176;

// Received text and typed callsigns may carry the slashed zero; on the air it is a plain 0.
QString plainZero(QString text) { return text.replace(QChar(kSlashedZero), u'0'); }

// "7" -> "007", "1234" stays; text that is no number is passed on unchanged.
QString serialText(const QString& box) {
    const QString trimmed = box.trimmed();
    // A blank box gives empty text rather than "000"; text that is not a number comes back
    // untrimmed, as typed.
    if (trimmed.isEmpty()) {
        return {};
    }
    bool isNumber = false;
    const qlonglong value = trimmed.toLongLong(&isNumber);
    if (!isNumber) {
        return box;
    }
    return QStringLiteral("%1").arg(value, 3, 10, QChar(u'0'));
}

// The locator box as a line, and, when it holds a distance line, the bearing from the other
// station to us on a second line.
QString locatorLines(const QString& box) {
    const QString line = plainZero(box);
    if (line.trimmed().isEmpty()) {
        return {};
    }
    // Each line ends in a carriage return, the same line end the enter tag adds.
    QString result = line + u'\r';
    static const QRegularExpression distanceLine(
        QStringLiteral("^\\s*(\\S+)\\s*->\\s*(\\S+)\\s*-\\s*\\d+\\s*Km"));
    // Example: "JO65HP -> JO55WL - 123 Km" gives JO65HP as capture 1 and JO55WL as capture 2; the
    // bearing is computed from capture 2 to capture 1 and appended with a degree sign.
    const QRegularExpressionMatch match = distanceLine.match(line);
    if (!match.hasMatch()) {
        return result;
    }
    Pelkor pelkor;
    pelkor.setFromLocator(match.captured(2));
    pelkor.setToLocator(match.captured(1));
    // When Pelkor rejects either locator, only the line itself is added.
    if (pelkor.isValid()) {
        result += QStringLiteral("Direction from your qth is ") +
                  QString::number(pelkor.Bearing()) + QChar(kDegree) + u'\r';
    }
    return result;
}

// Record callsigns are stored cut to their field width; compare in that form.
bool sameStation(const QString& panelCallsign, const LogRecord& record) {
    // A blank panel callsign never matches, so lasttimeqso adds nothing when no callsign has been
    // entered.
    const int width = LogRecord::widthOf(LogField::Callsign);
    return !panelCallsign.trimmed().isEmpty() &&
           panelCallsign.trimmed().toUpper().left(width) ==
               record.trimmed(LogField::Callsign).toUpper();
}

}  // namespace

QString MacroExpander::errorText(int macroNumber, const QString& reason) {
    return QStringLiteral("Error in macro ") + u' ' + QString::number(macroNumber) +
           QStringLiteral(": ") + reason;
}

MacroExpansion MacroExpander::ExpandMacroContents(int macroNumber, const QString& text) {
    MacroExpansion result;
    const ParsedMacro parsed = parseMacro(text);
    // A parse error ends expansion before any tag runs, so no context action takes place and the
    // text stays empty.
    if (!parsed.error.isEmpty()) {
        result.failed = true;
        result.messages.append(errorText(macroNumber, parsed.error));
        return result;
    }
    QString built;
    for (const MacroItem& item : parsed.items) {
        if (item.kind == MacroItem::Kind::Literal) {
            built += item.text;
            continue;
        }
        if (item.kind == MacroItem::Kind::File) {
            // A missing file, or one outside the folder, adds a message, but expansion goes on and
            // failed stays false.
            const MacroTextFile file = MacroTextFile::read(context_.textFolder(), item.text);
            if (file.status == MacroTextFile::Status::Found) {
                built += file.text;
            } else if (file.status == MacroTextFile::Status::OutsideFolder) {
                result.messages.append(errorText(
                    macroNumber, QStringLiteral("File is not in the Textfiles folder: ") + item.text));
            } else {
                result.messages.append(errorText(
                    macroNumber, QStringLiteral("Filename does not exist: ") + item.text));
            }
            continue;
        }
        // Each branch calls the context only when its tag is reached; a tag that matches no branch
        // adds nothing.
        const QString& tag = item.text;
        if (tag == u"mycall") {
            const StationProfile station = context_.station();
            // The callsign gets plain zeros, but the suffix from callSuffix is added as it is.
            built += plainZero(station.callsign) + station.callSuffix();
        } else if (tag == u"myname") {
            built += context_.station().name;
        } else if (tag == u"transmit_power") {
            built += plainZero(context_.station().power);
        } else if (tag == u"callsign") {
            built += plainZero(context_.qso().callsign);
        } else if (tag == u"name") {
            built += plainZero(context_.qso().name);
        } else if (tag == u"qth") {
            built += plainZero(context_.qso().qth);
        } else if (tag == u"rstsent") {
            built += plainZero(context_.qso().rstSent);
        } else if (tag == u"rstrecieved") {
            built += plainZero(context_.qso().rstReceived);
        } else if (tag == u"dxcc") {
            built += plainZero(context_.qso().dxcc);
        } else if (tag == u"rx_serial_number") {
            built += plainZero(serialText(context_.qso().serialReceived));
        } else if (tag == u"loc") {
            built += locatorLines(context_.qso().locator);
        } else if (tag == u"lasttimeqso") {
            const std::optional<LogRecord> last = context_.lastContact();
            // The line is added only when the last found contact is with the station now in the
            // panel; otherwise the tag yields nothing.
            if (last && sameStation(context_.qso().callsign, *last)) {
                built += QStringLiteral("OUR LAST QSO WAS: ") + last->field(LogField::QsoDateTime) +
                         QStringLiteral("Your report was ") + last->trimmed(LogField::RstSent) +
                         u' ' + last->trimmed(LogField::SerialReceived);
            }
        } else if (tag == u"logqso#") {
            built += QString::number(context_.nextQsoNumber());
        } else if (tag == u"peakimd") {
            const QString imd = context_.peakImd();
            built += imd.isEmpty() ? QStringLiteral("<Not measured>") : imd;
        } else if (tag == u"utc") {
            built += plainZero(context_.utcTime());
        } else if (tag == u"date") {
            built += plainZero(context_.utcDate());
        } else if (tag == u"frequency") {
            built += plainZero(context_.frequency());
        } else if (tag == u"band") {
            built += context_.band();
        } else if (tag == u"pskmode") {
            built += context_.pskMode();
        } else if (tag == u"version") {
            built += context_.version();
        } else if (tag == u"start") {
            // The start and stop tags add no value of their own: they put the marker strings
            // 'start' and 'stop' into the text itself.
            built += kStartMarker;
        } else if (tag == u"stop") {
            built += kStopMarker;
        } else if (tag == u"cwid") {
            built += QChar(kCwIdCharacter);
        } else if (tag == u"enter") {
            built += u'\r';
        } else if (tag == u"newline") {
            built += u'\n';
        } else if (tag == u"clearrx") {
            context_.clearReceive();
        } else if (tag == u"cleartx") {
            context_.clearTyping();
        } else if (tag == u"clear_qso") {
            context_.clearQso();
        } else if (tag == u"log_qso") {
            // A refused log stops the expansion at once with failed set and no text, but actions
            // from earlier tags, such as clearrx, have already taken place.
            const QString why = context_.logQso();
            if (!why.isEmpty()) {
                result.failed = true;
                result.messages.append(errorText(macroNumber, why));
                return result;
            }
        }
        // advance_tx_serial_number, tx_serial_number and contest_id: accepted, no value kept.
    }
    // text is set only after every item has been processed.
    result.text = built;
    return result;
}
