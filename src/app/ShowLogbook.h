#pragma once

class Main;
class QPushButton;

// The main window's "Show logbook" button (`Logviewcmd`): it shows the log viewer without
// blocking the main window, one viewer at a time. Closing the viewer gives the keyboard back
// to the typing box.
QPushButton* makeShowLogbookButton(Main* main);
