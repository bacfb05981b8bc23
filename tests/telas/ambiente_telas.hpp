// Test helpers of the screen framework: screen library bytes built by hand, and a system
// over the headless platform.
#pragma once

#include "plataforma/memoria/memoria.hpp"
#include "telas/contexto.hpp"
#include "telas/telas.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korventa::teste {

// Library bytes: tela() starts a screen (9Dh), campos() ends its text (9Eh), fim() ends the
// library (9Fh).
class Biblioteca {
public:
    Biblioteca& tela() { return byte(0x9D); }
    Biblioteca& texto(std::string_view t) {
        for (char c : t) byte(static_cast<std::uint8_t>(c));
        return *this;
    }
    // Text stored with bit 7 set: highlighted in plain mode.
    Biblioteca& destaque(std::string_view t) {
        for (char c : t) byte(static_cast<std::uint8_t>(c) | 0x80);
        return *this;
    }
    Biblioteca& ir(int coluna, int linha) {
        return byte(0x9C)
            .byte(static_cast<std::uint8_t>(coluna))
            .byte(static_cast<std::uint8_t>(linha));
    }
    Biblioteca& literal() { return byte(0xFF); }
    Biblioteca& literalDestaque() { return byte(0xFE); }
    Biblioteca& normal() { return byte(0x0A); }
    Biblioteca& campos() { return byte(0x9E); }
    Biblioteca& campo(char tipo, int coluna, int linha, int comprimento) {
        return byte(static_cast<std::uint8_t>(tipo))
            .byte(static_cast<std::uint8_t>(coluna))
            .byte(static_cast<std::uint8_t>(linha))
            .byte(static_cast<std::uint8_t>(comprimento));
    }
    Biblioteca& byte(std::uint8_t b) {
        bytes_.push_back(b);
        return *this;
    }
    std::vector<std::uint8_t> fim() {
        std::vector<std::uint8_t> r = bytes_;
        r.push_back(0x9F);
        return r;
    }
    // Without the closing 9Fh.
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// A fresh system over the headless platform.
struct Ambiente {
    plataforma::PlataformaMemoria p;
    ContextoTelas s{p};

    void carregar(const std::vector<std::uint8_t>& bytes) { carregarBiblioteca(s, bytes); }
    // The character bytes of cells coluna..coluna+n-1 of a display row.
    std::string tela(int coluna, int linha, int n) const {
        std::string r;
        for (int i = 0; i < n; ++i)
            r += static_cast<char>(p.lerCelula(coluna + i, linha).caractere);
        return r;
    }
    std::uint8_t atributo(int coluna, int linha) const {
        return p.lerCelula(coluna, linha).atributo;
    }
    std::uint8_t caractere(int coluna, int linha) const {
        return p.lerCelula(coluna, linha).caractere;
    }
    // The same from TelaEspelho.
    std::string espelho(int coluna, int linha, int n) const {
        std::string r;
        for (int i = 0; i < n; ++i) {
            r += static_cast<char>(
                s.telas.telaEspelho
                    .celulas[static_cast<std::size_t>((linha - 1) * 80 + coluna - 1 + i)]
                    .caractere);
        }
        return r;
    }
    std::uint8_t atributoEspelho(int coluna, int linha) const {
        return s.telas.telaEspelho.celulas[static_cast<std::size_t>((linha - 1) * 80 + coluna - 1)]
            .atributo;
    }
    // Runs `f`; the exit code when it ends the program (124 when the keys ran out), -1 when
    // it returns.
    int rodar(const std::function<void()>& f) {
        bool voltou = false;
        const int codigo = plataforma::executarRoteiro(p, [&] {
            f();
            voltou = true;
        });
        return voltou ? -1 : codigo;
    }
};

} // namespace korventa::teste
