// The Qt dialog that shows an alert to a person.
#pragma once

#include "SupportDefs.h"

class BAlert;

// Shows `alert` as an application-modal message box, its buttons labelled and ordered as the
// alert gives them, and returns the index of the button pressed once one has been.
int32 RunAlertPanel(const BAlert& alert);
