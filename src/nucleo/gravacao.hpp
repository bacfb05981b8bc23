// What a save answers: the settings, the job-position list and the line all report alike,
// and their screens show message 34, 35 or 36 for it.
#pragma once

namespace korventa {

enum class ResultadoGravacao : int {
    gravado = 0,    // the new version is on the disk
    naoGravado = 1, // the file cannot be created, written or closed; the old one stands
    semEspaco = 2,  // not enough free space, found before anything was written
};

// The message that reports a save: 34 saved, 35 not saved, 36 no room.
constexpr int mensagemGravacao(ResultadoGravacao r) {
    switch (r) {
    case ResultadoGravacao::gravado: return 34;
    case ResultadoGravacao::naoGravado: return 35;
    case ResultadoGravacao::semEspaco: return 36;
    }
    return 35;
}

} // namespace korventa
