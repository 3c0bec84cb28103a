// The Qt dialog that shows an alert to a person.
#pragma once

#include "SupportDefs.h"

class BAlert;

// Shows `alert` as an application-modal message box over the application's window, its buttons
// labelled and ordered as the alert gives them, and returns the index of the button pressed once
// one has been. The box stays within the screen: a word too wide for it is shortened in the
// middle, and a text too long loses its end.
int32 RunAlertPanel(const BAlert& alert);
