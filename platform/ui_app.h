// The one application object of the program. Code that needs Qt's event machinery
// before the first panel is loaded (a serial port's notifier) makes sure it exists.
#pragma once

namespace vx46r::ui {

// Creates the QApplication when none exists yet; panels, timers and notifiers all
// live on it. Safe to call any number of times.
void ensure_application();

}  // namespace vx46r::ui
