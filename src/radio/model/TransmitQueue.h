#pragma once

#include <QString>

#include <deque>

// The text waiting in the transmit pane, with the two marker words it understands.
// Characters are handed out in order; a marker is "reached" once every character before it
// has been handed out, and characters behind a marker wait until the marker has been passed.
class TransmitQueue {
public:
    enum class Marker { None, Start, Stop };

    static const QString kStartMarker;  // 'start'
    static const QString kStopMarker;   // 'stop'

    // Adds text behind what is waiting, as it goes on the air (OnAirText: Latin-1 only); marker
    // words inside it become markers. Nothing is ever dropped: the queue grows as needed.
    void append(const QString& text);
    void clear();

    // Characters that may be handed out now (those before the next marker).
    int pendingCount() const;
    // Characters waiting in all, markers not counted.
    int totalCount() const;
    // Takes the next character (its code); -1 when none may be handed out now.
    int takeChar();
    // The marker at the head of the queue, reached because no character precedes it.
    Marker reachedMarker() const;
    // Passes the marker at the head; characters behind it become available.
    Marker passMarker();

private:
    struct Item {
        Marker marker = Marker::None;
        QChar character;
    };
    std::deque<Item> items_;
    int charactersBeforeMarker_ = 0;  // cached: characters ahead of the first marker
    int totalCharacters_ = 0;
    void recountHead();
};
