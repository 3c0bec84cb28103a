// The face of the menus and panels when the desktop's own is missing.
#pragma once

// The application's font is the desktop's interface font where the desktop names one, and
// otherwise Qt's stand-in "Sans Serif", either of them resolved by fontconfig. When the family
// asked for is not installed and the face that fontconfig gives in its place is fixed-width (as
// where Liberation's fonts are the only ones), the menus and panels use Liberation Sans at the
// same size instead, the face the game draws in. A fixed-width face that the desktop names
// itself stays. Call it once the Qt application exists.
void ChooseInterfaceFont();
