// Whole files for the batch tools: read up to a limit, and written through a temporary
// file in the same directory that is renamed over the old one once complete, so that a
// failure leaves the old file as it was.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace korventa::ferramentas {

// At most `maximo` bytes of the file; false when it cannot be opened or read.
inline bool lerArquivo(const std::string& nome, std::size_t maximo, std::string& conteudo) {
    std::ifstream f(nome, std::ios::binary);
    if (!f) return false;
    conteudo.assign(maximo, '\0');
    f.read(conteudo.data(), static_cast<std::streamsize>(maximo));
    conteudo.resize(static_cast<std::size_t>(f.gcount()));
    return !f.bad();
}

inline bool gravarArquivo(const std::string& nome, const void* dados, std::size_t tamanho) {
    const std::string temporario = nome + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream f(temporario, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(static_cast<const char*>(dados), static_cast<std::streamsize>(tamanho));
        f.flush();
        if (!f) {
            f.close();
            std::remove(temporario.c_str());
            return false;
        }
    }
    if (std::rename(temporario.c_str(), nome.c_str()) != 0) {
        std::remove(temporario.c_str());
        return false;
    }
    return true;
}

} // namespace korventa::ferramentas
