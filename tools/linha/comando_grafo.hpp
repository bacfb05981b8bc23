// korventa-linha grafo: the precedence diagram of a line file, and with --volume the
// stations of its balancing.
//
//   korventa-linha grafo LINHA.LIN SAIDA.svg|png|pdf [--volume V [--tempo T] [--tentativas N]]
#pragma once

#include "comum/desenho.hpp"
#include "linha/grafo.hpp"
#include "linha/registros.hpp"
#include "plataforma/plataforma.hpp"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace korventa::grafo {

inline constexpr const char* usoGrafo =
    "     korventa-linha grafo LINHA.LIN SAIDA.svg|png|pdf [--volume V [--tempo T] "
    "[--tentativas N]]\n"
    "         V, T (minutos) e N de 1 a 65535; sem --tempo ou --tentativas, os do "
    "KORVENTA.CNF\n";

struct ArgumentosGrafo {
    std::string linha;
    std::string saida;
    ferramentas::FormatoDesenho formato = ferramentas::FormatoDesenho::svg;
    std::optional<std::uint16_t> volume;
    std::optional<std::uint16_t> tempo;
    std::optional<std::uint16_t> tentativas;
};

// The arguments after "grafo"; empty when they are fine, otherwise what is wrong.
std::string lerArgumentosGrafo(const std::vector<std::string>& a, ArgumentosGrafo& r);

// The stations the program's heuristic gives the line for the arguments' parameters
// (KORVENTA.CNF of the current directory for those not given); false, with the system's
// message in `erro`, when the run refuses them.
bool postosDoBalanceamento(plataforma::Plataforma& p, const ArgumentosGrafo& a,
                           const LinhaMontagem& linha, PostosGrafo& postos, std::string& erro);

// Draws the diagram and writes it as one new version of the output; false, with the
// reason said on `erros`, and nothing written.
bool gravarGrafo(plataforma::Plataforma& p, const ArgumentosGrafo& a, const LinhaMontagem& linha,
                 const OpcoesGrafo& opcoes, std::ostream& erros);

} // namespace korventa::grafo
