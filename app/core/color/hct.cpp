/*
 * Measures hue, chroma and tone from the final ARGB value, so from() reports the colour the solver
 * reached, which may differ from the request.
 */
#include "core/color/hct.h"

#include "core/color/cam16.h"
#include "core/color/hct_solver.h"

namespace color {

Hct::Hct(Argb argb) : m_argb(argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    m_hue = cam.hue;
    m_chroma = cam.chroma;
    m_tone = lstarFromArgb(argb);
}

Hct Hct::from(double hue, double chroma, double tone) {
    return Hct(hct_solver::solveToArgb(hue, chroma, tone));
}

Hct Hct::fromArgb(Argb argb) {
    return Hct(argb);
}

} // namespace color
