// Main-menu option 3: the job-position list editor (screen 5).
#pragma once

namespace korventa {

struct Sistema;

// Edits the list in memory, fifteen rows a page in up to five pages; verifies and saves it
// on request. Changes stay in memory for the rest of the run, saved or not.
void editarCargos(Sistema& s);

} // namespace korventa
