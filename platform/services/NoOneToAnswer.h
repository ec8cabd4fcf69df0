#pragma once
// Whether anybody can answer a box the program shows. A script host, the automation
// object, a print started from the command line and a run without a display have nobody
// at the screen: a box there would wait for ever. What blocks (message boxes, dialogs,
// menus, file and print dialogs) then says its text on standard error and takes its
// cancelling answer at once.

// Who answers: the process decides by itself (kDecide), or a host marked it.
enum class Answerer : int {
    kDecide = 0,
    kNoOne = 1,   // a script host, the automation object, a print from the command line
    kSomeone = 2, // a test that answers the offscreen platform's boxes with keys itself
};

// True without a widget or GUI application, on the offscreen or minimal platform, with
// neither DISPLAY nor WAYLAND_DISPLAY set, or when a host marked the process kNoOne;
// false when it is marked kSomeone. The mark is kept on the application object, so every
// module loaded into the process sees the host's.
bool NoOneToAnswer();
// Marks the process (it needs an application object; without one nobody answers
// anyway); returns the previous mark.
Answerer SetAnswerer(Answerer answerer);
