// Windows of a fixed size (the main window, the boxes) stay at that size. They ask for no
// maximise: their smallest and largest sizes are the same, which window managers and most
// compositors read as "not resizable". A title bar drawn by the toolkit (Qt's own on Wayland)
// or a compositor's shortcut may maximise or full-screen them all the same; the window then
// asks to be shown normally again at once. On Wayland a maximised window must draw exactly the
// size the compositor gave it, and a frame of any other size ends the connection, so until
// the compositor has taken the normal state back the window draws nothing.
#pragma once

// Keeps every fixed-size window the program shows at its size. Call once the application
// object exists.
void KeepFixedSizeWindows();
