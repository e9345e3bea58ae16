#pragma once

// WCAG contrast ratios expressed on tones (L*), and the tones that reach a given ratio.
namespace color::contrast {

// 1.0 (same luminance) to 21.0 (black on white); tones are clamped to 0..100.
[[nodiscard]] double ratioOfTones(double toneA, double toneB);
// The lowest tone at least `ratio` lighter than `tone`, or -1 when there is none.
[[nodiscard]] double lighter(double tone, double ratio);
// The highest tone at least `ratio` darker than `tone`, or -1 when there is none.
[[nodiscard]] double darker(double tone, double ratio);
// As lighter(), but 100 when the ratio cannot be reached.
[[nodiscard]] double lighterUnsafe(double tone, double ratio);
// As darker(), but 0 when the ratio cannot be reached.
[[nodiscard]] double darkerUnsafe(double tone, double ratio);

} // namespace color::contrast
