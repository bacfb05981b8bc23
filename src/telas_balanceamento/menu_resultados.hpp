// The results menu after a successful balancing: the views of the result and the
// personnel editors.
#pragma once

#include <string>

namespace korventa {

struct Sistema;

// Opens on a fresh personnel state (nothing edited, the three tables empty), offers the
// views and the editors until ESC, and brings the personnel totals up to date on leaving.
// Leaving warns about personnel figures not yet edited when the report is to print the
// personnel summary.
void menuResultados(Sistema& s);

// The warning shown on leaving: "NAO EDITADO " and the parts not edited, or "" when there
// is nothing to warn about.
std::string avisoNaoEditado(const Sistema& s);

} // namespace korventa
