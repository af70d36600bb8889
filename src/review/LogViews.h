#pragma once

#include <QStringList>
#include <QVector>

#include "review/LogRecordStore.h"

// The viewer's grids that are built from the whole log rather than shown record by record.
// Each row is one list of cell texts, in the order the log gives them.
namespace LogViews {

// One row per DXCC entity, in the order entities were first logged: entity prefix
// (characters 1-6 of Dxcc, trimmed), continent (characters 7-9, trimmed) and country (the
// trimmed Dxcc from its 9th character, trimmed). A record whose prefix is blank is no entity.
QVector<QStringList> dxccRows(const LogRecordStore& log);

// One row per record with an IOTA reference: Iota and Dxcc, trimmed. Nothing is merged.
QVector<QStringList> iotaRows(const LogRecordStore& log);

// One row per word of Info (split at blanks) that holds "@": QSO number, callsign, word.
QVector<QStringList> emailRows(const LogRecordStore& log);

// One row per record: QSO number, callsign, the other station's locator (characters 11-16 of
// the trimmed Locator, i.e. its place in a distance line, trimmed) and the distance from
// ownLocator followed by " Km" (empty when there is no other locator).
QVector<QStringList> wwlRows(const LogRecordStore& log, const QString& ownLocator);

}  // namespace LogViews
