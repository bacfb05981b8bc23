// The paging keys of every paged list, editor and view: PgDn and PgUp a page at a time,
// Ctrl-PgUp to the first page, Ctrl-PgDn to the last page in use.
#pragma once

#include "telas/teclado.hpp"

namespace korventa {

// Turns `pagina` for a paging key. PgDn stops at `ultimaPagina` (the last page there is
// room for); Ctrl-PgDn goes to `paginasEmUso` (the last page holding an entry) only when
// that lies ahead. Answers true when the page changed, so that only then is it rewritten;
// any other key answers false and leaves the page as it is.
inline bool mudarPagina(int t, int& pagina, int ultimaPagina, int paginasEmUso) {
    int nova = pagina;
    switch (t) {
    case tecla::pgDn:
        if (pagina < ultimaPagina) nova = pagina + 1;
        break;
    case tecla::pgUp:
        if (pagina > 1) nova = pagina - 1;
        break;
    case tecla::ctrlPgUp: nova = 1; break;
    case tecla::ctrlPgDn:
        if (paginasEmUso > pagina) nova = paginasEmUso;
        break;
    default: return false;
    }
    if (nova == pagina) return false;
    pagina = nova;
    return true;
}

} // namespace korventa
