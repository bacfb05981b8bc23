// Bytes on their way to the printer on LPT1, gathered a line at a time.
//
// The first write that the device refuses ends the output: what follows is dropped, and
// the caller learns it from falhou() or from descarregar(). The page printer and the
// letterhead then end the page as a failed one, so that the print job stops with a print
// error instead of ending the program with the line and the result in memory.
#pragma once

#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace korventa {

class SaidaImpressora {
public:
    explicit SaidaImpressora(plataforma::Plataforma& p) : p_(p) {}
    SaidaImpressora(const SaidaImpressora&) = delete;
    SaidaImpressora& operator=(const SaidaImpressora&) = delete;
    ~SaidaImpressora() { descarregar(); }

    void enviar(std::uint8_t b) {
        if (!falhou_) buffer_.push_back(b);
        if (buffer_.size() >= tamanhoBloco) descarregar();
    }
    void enviar(std::initializer_list<std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) enviar(b);
    }
    void enviar(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t b : bytes) enviar(b);
    }
    void enviar(std::string_view texto) {
        for (char c : texto) enviar(static_cast<std::uint8_t>(c));
    }
    // n copies of b.
    void repetir(std::uint8_t b, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) enviar(b);
    }

    // Hands what was gathered to the printer; false once any write has failed.
    bool descarregar() {
        if (!falhou_ && !buffer_.empty()) {
            falhou_ = p_.escreverImpressora(buffer_) != plataforma::erro::nenhum;
        }
        buffer_.clear();
        return !falhou_;
    }
    bool falhou() const { return falhou_; }

private:
    static constexpr std::size_t tamanhoBloco = 4096;
    plataforma::Plataforma& p_;
    std::vector<std::uint8_t> buffer_;
    bool falhou_ = false;
};

} // namespace korventa
