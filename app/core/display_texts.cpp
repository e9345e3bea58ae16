/*
 * Hands the seconds to the global formatClock(); the leading :: prevents endless recursion.
 */
#include "display_texts.h"

#include "step_timer.h"

QString DisplayTexts::formatClock(double seconds) const {
    return ::formatClock(seconds);
}
