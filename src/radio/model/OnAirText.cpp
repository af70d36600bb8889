#include "radio/model/OnAirText.h"

namespace OnAirText {

namespace {
struct Mapping {
    char16_t from;
    char to;
};

// Characters with no Latin-1 decomposition that have a plain counterpart.
constexpr Mapping kMappings[] = {
    {0x2018, '\''}, {0x2019, '\''}, {0x201A, '\''}, {0x201B, '\''}, {0x2032, '\''},
    {0x2039, '<'},  {0x203A, '>'},  {0x201C, '"'},  {0x201D, '"'},  {0x201E, '"'},
    {0x201F, '"'},  {0x2033, '"'},  {0x2010, '-'},  {0x2011, '-'},  {0x2012, '-'},
    {0x2013, '-'},  {0x2014, '-'},  {0x2015, '-'},  {0x2212, '-'},  {0x2026, '.'},
    {0x2022, '\xB7'}, {0x2027, '\xB7'}, {0x20AC, 'E'}, {0x0141, 'L'}, {0x0142, 'l'},
    {0x0110, 'D'},  {0x0111, 'd'},  {0x0152, 'O'},  {0x0153, 'o'},  {0x0131, 'i'},
    {0x2044, '/'},  {0x2215, '/'},  {0x2190, '<'},  {0x2192, '>'},  {0x2264, '<'},
    {0x2265, '>'},  {0x2122, 'T'},
};
}  // namespace

int latin1Code(int code) {
    if (code >= 0 && code <= 0xFF)
        return code;
    if (code >= 0xDC00 && code <= 0xDFFF)
        return -1;  // its pair's first half went out as "?"
    for (const Mapping& m : kMappings)
        if (m.from == code)
            return static_cast<unsigned char>(m.to);
    const QChar c(static_cast<char16_t>(code));
    // Spaces of every width go out as a blank.
    if (c.category() == QChar::Separator_Space)
        return ' ';
    // A letter with marks (ő, ž, ẞ's relatives) goes out as its first decomposed character
    // when that one is Latin-1; compatibility forms (fullwidth letters, ligatures) likewise.
    const QString parts = c.decomposition();
    if (!parts.isEmpty() && parts.at(0).unicode() <= 0xFF && parts.at(0).unicode() >= 0x20)
        return parts.at(0).unicode();
    return '?';
}

QString toLatin1(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const int code = latin1Code(c.unicode());
        if (code >= 0)
            out.append(QChar(code));
    }
    return out;
}

}  // namespace OnAirText
