// Lines for the balancing tests: written by hand, generated at random with varied classes,
// zones, alternative zones, long operations and precedences, or read from the published
// benchmark graphs in dados/.
#pragma once

#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korventa::teste {

inline Real48 real(std::string_view texto) {
    Real48 r;
    const bool lido = Real48::deTexto(texto, r);
    (void)lido;
    return r;
}
inline Real48 inteiro(int v) {
    return Real48::deInteiro(v);
}

struct DadosOperacao {
    DadosOperacao(Real48 t = Real48(), std::string c = "P", int z = 1, int alternativa = 0,
                  std::vector<int> p = {}, int cargo = 1)
        : tempo(t), classe(std::move(c)), zona(z), zonaAlternativa(alternativa),
          predecessores(std::move(p)), codigoCargo(cargo) {}

    Real48 tempo;
    std::string classe;
    int zona;
    int zonaAlternativa;
    std::vector<int> predecessores;
    int codigoCargo;
};

inline Operacao operacao(const DadosOperacao& d) {
    Operacao o;
    o.descricao.atribuir("OPERACAO");
    o.codigoCargo = static_cast<std::uint16_t>(d.codigoCargo);
    o.classe.atribuir(d.classe);
    o.zona = static_cast<std::uint8_t>(d.zona);
    o.zonaAlternativa = static_cast<std::uint8_t>(d.zonaAlternativa);
    o.tempo = d.tempo;
    o.numPrecedencias =
        static_cast<std::uint8_t>(std::min<std::size_t>(d.predecessores.size(), 15));
    for (std::size_t k = 0; k < o.numPrecedencias; ++k)
        o.precedencias[k + 1] = static_cast<std::uint8_t>(d.predecessores[k]);
    return o;
}

inline LinhaMontagem linhaDe(const std::vector<DadosOperacao>& ops) {
    LinhaMontagem l;
    l.numOperacoes = static_cast<std::uint8_t>(ops.size());
    for (std::size_t i = 0; i < ops.size(); ++i) l.operacoes[i + 1] = operacao(ops[i]);
    return l;
}

inline ParametrosBalanceamento parametros(int tempoDisponivel, int volume, int tentativas) {
    ParametrosBalanceamento p;
    p.tempoDisponivel = static_cast<std::uint16_t>(tempoDisponivel);
    p.volumeProducao = static_cast<std::uint16_t>(volume);
    p.tentativas = static_cast<std::uint16_t>(tentativas);
    return p;
}

// ---------------------------------------------------------------------------------------
// Random lines.

struct PerfilLinha {
    int minOperacoes = 1;
    int maxOperacoes = 100;
    std::vector<std::string> classes{"P"};
    int numZonas = 1;
    double alternativa = 0.0; // share of operations with an alternative zone
    double longa = 0.0;       // share of operations longer than a cycle
    double densidade = 0.1;   // chance that an earlier operation is a predecessor
    bool embaralhar = true;   // numbers not in precedence order
    double repetida = 0.0;    // chance of naming a predecessor twice
    double zonaExtrema = 0.0; // zones 0 and 255, which a verified line never has
    bool inteiros = false;    // whole times and cycle: loads that meet the cycle exactly
    double fracaoCiclo = 1.0; // the longest of the other operations, in cycles
};

// A profile of so many operations, classes and zones; the shares of operations with an
// alternative zone and of those longer than a cycle; the chance of a predecessor, of one
// named twice and of the zones 0 and 255; numbers in precedence order unless `embaralhar`;
// whole times and cycle with `inteiros`.
inline PerfilLinha perfil(int minOps, int maxOps, std::vector<std::string> classes, int zonas,
                          double alternativa, double longa, double densidade, double repetida = 0,
                          double zonaExtrema = 0, bool embaralhar = true, bool inteiros = false) {
    PerfilLinha p;
    p.minOperacoes = minOps;
    p.maxOperacoes = maxOps;
    p.classes = std::move(classes);
    p.numZonas = zonas;
    p.alternativa = alternativa;
    p.longa = longa;
    p.densidade = densidade;
    p.repetida = repetida;
    p.zonaExtrema = zonaExtrema;
    p.embaralhar = embaralhar;
    p.inteiros = inteiros;
    return p;
}

struct LinhaGerada {
    LinhaMontagem linha;
    ParametrosBalanceamento parametros;
};

inline LinhaGerada gerarLinha(std::mt19937& rng, const PerfilLinha& perfil, int maxTentativas) {
    auto uniforme = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

    LinhaGerada g;
    const int volume = perfil.inteiros ? 1 : uniforme(1, 40);
    const int tempoDisponivel =
        perfil.inteiros ? uniforme(2, 30) : volume * uniforme(1, 300) + uniforme(0, volume - 1);
    g.parametros = parametros(tempoDisponivel, volume, uniforme(1, maxTentativas));
    const Real48 tc = Real48::deNatural(static_cast<std::uint32_t>(tempoDisponivel)) /
                      Real48::deNatural(static_cast<std::uint32_t>(volume));
    const double ciclo = tc.paraDouble();

    const int n = uniforme(perfil.minOperacoes, perfil.maxOperacoes);
    std::vector<int> numero(static_cast<std::size_t>(n)); // place in precedence order -> number
    std::iota(numero.begin(), numero.end(), 1);
    if (perfil.embaralhar) std::shuffle(numero.begin(), numero.end(), rng);

    std::vector<DadosOperacao> ops(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        DadosOperacao& d = ops[static_cast<std::size_t>(numero[static_cast<std::size_t>(k)] - 1)];
        if (chance(perfil.longa)) {
            // Whole and half cycles, a little over a cycle, and up to 60 cycles.
            switch (uniforme(0, 3)) {
            case 0: d.tempo = inteiro(uniforme(2, 60)) * tc; break;
            case 1: d.tempo = real(std::to_string(uniforme(1, 59)) + ".5") * tc; break;
            case 2: d.tempo = tc + real("0.001"); break;
            default:
                d.tempo =
                    real(std::to_string(std::uniform_real_distribution<double>(1.0, 59.9)(rng))) *
                    tc;
            }
        } else {
            const double f = std::uniform_real_distribution<double>(0.0, perfil.fracaoCiclo)(rng);
            char texto[32];
            std::snprintf(texto, sizeof texto, "%.3f", std::max(0.001, f * ciclo));
            d.tempo = chance(0.05) ? tc : real(texto);
            if (perfil.inteiros) d.tempo = inteiro(uniforme(1, tempoDisponivel));
        }
        d.classe = perfil.classes[static_cast<std::size_t>(
            uniforme(0, static_cast<int>(perfil.classes.size()) - 1))];
        d.zona = uniforme(1, perfil.numZonas);
        if (chance(perfil.alternativa)) d.zonaAlternativa = uniforme(1, perfil.numZonas);
        if (chance(perfil.zonaExtrema)) d.zona = chance(0.5) ? 0 : 255;
        d.codigoCargo = uniforme(1, 9);
        for (int j = 0; j < k && d.predecessores.size() < 15; ++j) {
            if (!chance(perfil.densidade)) continue;
            d.predecessores.push_back(numero[static_cast<std::size_t>(j)]);
            if (d.predecessores.size() < 15 && chance(perfil.repetida))
                d.predecessores.push_back(numero[static_cast<std::size_t>(j)]);
        }
        std::shuffle(d.predecessores.begin(), d.predecessores.end(), rng);
    }
    g.linha = linhaDe(ops);
    return g;
}

// ---------------------------------------------------------------------------------------
// Published benchmark graphs: integer task times and direct precedences.

struct Grafo {
    std::vector<int> tempos;                // task i at i-1
    std::vector<std::pair<int, int>> arcos; // (i, j): i before j
};

inline std::string lerArquivo(const std::string& caminho) {
    std::ifstream f(caminho, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Lines of text without their CR.
inline std::vector<std::string> linhasTexto(const std::string& texto) {
    std::vector<std::string> r;
    std::istringstream s(texto);
    std::string l;
    while (std::getline(s, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        r.push_back(l);
    }
    return r;
}

// .IN2: n, n times, then "i,j" pairs up to "-1,-1"; whatever follows is a note.
inline Grafo lerIn2(const std::string& caminho) {
    Grafo g;
    const std::vector<std::string> l = linhasTexto(lerArquivo(caminho));
    std::size_t k = 0;
    const int n = std::stoi(l.at(k++));
    for (int i = 0; i < n; ++i) g.tempos.push_back(std::stoi(l.at(k++)));
    for (; k < l.size(); ++k) {
        int i = 0, j = 0;
        if (std::sscanf(l[k].c_str(), "%d,%d", &i, &j) != 2) continue;
        if (i == -1 && j == -1) break;
        g.arcos.emplace_back(i, j);
    }
    return g;
}

// .alb: sections introduced by <name>; times as "i t", precedences as "i,j".
inline Grafo lerAlb(const std::string& caminho) {
    Grafo g;
    std::string secao;
    for (const std::string& l : linhasTexto(lerArquivo(caminho))) {
        if (l.empty()) continue;
        if (l.front() == '<') {
            secao = l;
            continue;
        }
        int a = 0, b = 0;
        if (secao == "<number of tasks>") {
            g.tempos.assign(static_cast<std::size_t>(std::stoi(l)), 0);
        } else if (secao == "<task times>" && std::sscanf(l.c_str(), "%d %d", &a, &b) == 2) {
            g.tempos.at(static_cast<std::size_t>(a - 1)) = b;
        } else if (secao == "<precedence relations>" &&
                   std::sscanf(l.c_str(), "%d,%d", &a, &b) == 2) {
            g.arcos.emplace_back(a, b);
        }
    }
    return g;
}

// The graph as a line of one class and one zone; predecessors beyond 15 are kept in the
// count so that such a line is refused, not silently cut.
inline LinhaMontagem linhaDoGrafo(const Grafo& g) {
    LinhaMontagem l;
    l.numOperacoes = static_cast<std::uint8_t>(g.tempos.size());
    for (std::size_t i = 0; i < g.tempos.size(); ++i) {
        Operacao& o = l.operacoes[i + 1];
        o.descricao.atribuir("TAREFA");
        o.codigoCargo = 1;
        o.zona = 1;
        o.tempo = Real48::deInteiro(g.tempos[i]);
    }
    std::vector<int> conta(g.tempos.size() + 1, 0);
    for (const auto& [i, j] : g.arcos) {
        Operacao& o = l.operacoes[static_cast<std::size_t>(j)];
        const int k = ++conta[static_cast<std::size_t>(j)];
        if (k <= 15) o.precedencias[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(i);
        o.numPrecedencias = static_cast<std::uint8_t>(k);
    }
    return l;
}

} // namespace korventa::teste
