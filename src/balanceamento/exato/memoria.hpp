// Sets of operations that could not be finished, with the most stations they were given: the
// exact search's memo. A full table forgets: an entry only ever saves work.
#pragma once

#include "balanceamento/conjunto.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace korventa {

class Memoria {
public:
    // A table of 2^bitsInicial entries that doubles up to 2^bitsMaximo (at most 2^bitsInicial
    // when that is smaller), looking for a set in `sondagem` slots.
    void iniciar(int bitsInicial, int bitsMaximo, std::size_t sondagem) {
        bitsInicial = std::min(bitsInicial, bitsMaximo);
        bitsMaximo_ = bitsMaximo;
        sondagem_ = sondagem;
        entradas_.assign(std::size_t{1} << bitsInicial, Entrada{});
        usadas_ = 0;
    }
    // The stations the set was last given in vain, or -1.
    int consultar(const Conjunto& a) const {
        const std::size_t mascara = entradas_.size() - 1;
        for (std::size_t i = HashConjunto{}(a)&mascara, k = 0; k < sondagem_;
             ++k, i = (i + 1) & mascara) {
            const Entrada& e = entradas_[i];
            if (e.orcamento == 0) return -1;
            if (e.chave == a) return e.orcamento - 1;
        }
        return -1;
    }
    void gravar(const Conjunto& a, int orcamento) {
        if (2 * usadas_ > entradas_.size() && entradas_.size() < (std::size_t{1} << bitsMaximo_))
            crescer();
        colocar(a, static_cast<std::uint8_t>(orcamento + 1));
    }

private:
    struct Entrada {
        Conjunto chave;
        std::uint8_t orcamento = 0; // stations + 1; 0: free
    };

public:
    // The largest table, as a power of two, that fits `bytes` while it grows (the old table
    // and the new one, twice as large, at once); at least 1 entry.
    static int bitsPara(std::size_t bytes) {
        int bits = 0;
        while (bits < 40 && 3 * (sizeof(Entrada) << bits) <= bytes) ++bits;
        return bits;
    }

private:
    void colocar(const Conjunto& a, std::uint8_t orcamento) {
        const std::size_t mascara = entradas_.size() - 1;
        std::size_t vitima = HashConjunto{}(a)&mascara;
        for (std::size_t i = vitima, k = 0; k < sondagem_; ++k, i = (i + 1) & mascara) {
            Entrada& e = entradas_[i];
            if (e.orcamento == 0) {
                e = {a, orcamento};
                ++usadas_;
                return;
            }
            if (e.chave == a) {
                e.orcamento = std::max(e.orcamento, orcamento);
                return;
            }
            if (e.orcamento < entradas_[vitima].orcamento) vitima = i;
        }
        entradas_[vitima] = {a, orcamento};
    }
    void crescer() {
        std::vector<Entrada> velhas(entradas_.size() * 2);
        velhas.swap(entradas_);
        usadas_ = 0;
        for (const Entrada& e : velhas)
            if (e.orcamento != 0) colocar(e.chave, e.orcamento);
    }

    std::vector<Entrada> entradas_;
    std::size_t usadas_ = 0;
    int bitsMaximo_ = 20;
    std::size_t sondagem_ = 8;
};

} // namespace korventa
