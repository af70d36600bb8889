#pragma once

#include <QString>

// The ADIF band enumeration: band names ("160m", "20m", "70cm") and their edges in MHz.
namespace AdifBand {

// The band holding a frequency in MHz; empty outside every amateur band.
QString forMHz(double mhz);
// The band name as ADIF spells it (lower case) when text names a band in any case; empty
// otherwise.
QString canonical(const QString& text);
// The lower edge of a band in MHz; 0 for an unknown name.
double lowerEdgeMHz(const QString& band);

}  // namespace AdifBand
