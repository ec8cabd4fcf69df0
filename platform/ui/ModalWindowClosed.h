#pragma once
// What follows the close of every modal window of the program (a dialog, a file, colour or
// print dialog, a message box, the progress window): the window the X server now gives the
// keyboard to is the program's active window again.
//
// While a modal window stands over the program, Qt passes a focus-in of the window beneath
// on to the modal window. A modal window that closes before the window manager showed it
// (the progress window of a short import, right after the file dialog) never takes the
// focus it was passed: the server gives the keyboard to the main window, the window manager
// has nothing more to do, and Qt knows no active window, so every key the user types next
// goes nowhere.
void ModalWindowClosed();
