#pragma once

class QString;

// What happens when a countdown ends: the alert sound and a heavy haptic impact, and, when
// none of the application's windows is active, a desktop notification "Time's up" whose body
// is `label` (the timer's name, e.g. "Timer: 10 minutes"). Uses the registered platform
// facilities and waits for none of them; a facility that is not registered is skipped.
void announceTimeUp(const QString &label);
