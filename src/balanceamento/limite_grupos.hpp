// The fewest stations of one group of kinds, searched.
//
// The stations of a group of kinds (see limite_tipos) hold only the group's operations,
// and no other station holds them; so the fewest stations each group needs on its own,
// summed, bound the line. On its own, a group's operations keep from the line only how
// they follow one another: an operation after another of the group is in the same station
// or a later one, and in a later one when an operation of another group lies between them
// (that operation's station comes between theirs). The search here finds that fewest
// number, or, stopped by its budget, the most it has proven.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace korventa {

class BuscaGrupo {
public:
    using Conjunto = std::array<std::uint64_t, 4>;

    // The group's operations, numbered 0..n-1 so that every predecessor comes first. A
    // station's kind is the `tipo1` (the kind of its own zone) of an operation of it that
    // nothing of the station precedes; an operation goes into stations of its tipo1 or
    // tipo2.
    struct Operacao {
        int tipo1 = 0;
        int tipo2 = 0;
        std::int64_t peso = 0;
        bool multipla = false;
        Conjunto antes{};    // the group's operations before it, transitively
        Conjunto estritas{}; // those of them that must be in an earlier station
    };

    BuscaGrupo(std::vector<Operacao> operacoes, std::int64_t capacidade);

    // The fewest stations, searched from `desde` (a number already known not to be too
    // few) up, for at most `passos` steps (loads extended); the count of steps taken is
    // added to `gastos`. Stopped by the budget it gives the most it proved.
    int minimo(int desde, std::uint64_t passos, std::uint64_t& gastos);

private:
    bool cabe(const Conjunto& atribuidas, int restam);
    bool carregar(const Conjunto& atribuidas, int restam, int tipo, Conjunto& carga,
                  std::int64_t peso, bool multipla, int de);

    int n_ = 0;
    std::int64_t capacidade_ = 1;
    std::vector<Operacao> ops_;
    std::vector<int> tipos_;      // the kinds the group's stations may have
    std::vector<bool> pura_;      // no operation of another zone may join its zone's stations
    std::vector<int> indiceTipo_; // of its tipo1 in tipos_
    std::vector<std::int64_t> pesoFixo_;
    std::vector<int> multiplasFixas_;
    Conjunto todas_{};
    std::uint64_t passos_ = 0, limite_ = 0;
    bool esgotado_ = false;
    struct Hash {
        std::size_t operator()(const Conjunto& c) const;
    };
    std::unordered_map<Conjunto, int, Hash> falhas_; // not finished with so many stations
};

} // namespace korventa
