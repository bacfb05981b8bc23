// The balancing run written plainly, step by step as the algorithm is described: the
// eligible and candidate lists rebuilt by scanning after every assignment, successor lists
// as linked entries put at the front, its own generator and its own division of long
// operations. Nothing of the production code is used but the records and Real48. The
// tests and the benchmark compare the production run with this one.
#pragma once

#include "balanceamento/heuristica.hpp"
#include "balanceamento/registros.hpp"
#include "linha/registros.hpp"
#include "nucleo/real48.hpp"

#include <cstdint>
#include <vector>

namespace korventa::referencia {

struct Tentativa {
    int postos = 0;
    Real48 maiorCarga;
    std::vector<ParSequencia> sequencia; // pairs 1..n at 0..n-1
};

struct Execucao {
    ResultadoExecucao resultado = ResultadoExecucao::concluida;
    Real48 tempoCiclo;
    int numeroPostos = 0;
    Real48 maiorCargaMelhor;
    std::vector<DivisaoOperacao> divisao; // operation i at i; 0 unused
    std::vector<ParSequencia> melhor;
    std::vector<Tentativa> tentativas;
};

struct Gerador {
    std::uint32_t s = 0;
    std::uint32_t sortear(std::uint32_t n) {
        s = s * 134775813u + 1u;
        return (s / 65536u) % n;
    }
};

inline DivisaoOperacao divisao(Real48 t, Real48 tempoCiclo) {
    DivisaoOperacao d;
    if (t <= tempoCiclo) {
        d.operadores = 1;
        d.carga = t;
        return d;
    }
    const Real48 q = t / tempoCiclo;
    std::int32_t k = q.parteInteira().truncar();
    if (q.parteFracionaria() > Real48::deInteiro(0)) k = k + 1;
    d.operadores = static_cast<std::uint8_t>(k);
    const Real48 x = t - Real48::deInteiro(k - 1) * tempoCiclo;
    d.carga =
        Real48::deInteiro((x * Real48::deInteiro(1000)).arredondar()) / Real48::deInteiro(1000);
    return d;
}

// abortarApos > 0: the key test after that trial finds F10.
inline Execucao executar(const LinhaMontagem& linha, const ParametrosBalanceamento& par,
                         int abortarApos = 0) {
    Execucao r;
    const int n = linha.numOperacoes;
    auto op = [&](int i) -> const Operacao& {
        return linha.operacoes[static_cast<std::size_t>(i)];
    };

    // 1.
    if (par.volumeProducao == 0 || par.tentativas == 0) {
        r.resultado = ResultadoExecucao::parametrosRecusados;
        return r;
    }
    // 2.
    r.tempoCiclo = Real48::deNatural(par.tempoDisponivel) / Real48::deNatural(par.volumeProducao);
    const Real48 tc = r.tempoCiclo;
    // 3.
    for (int i = 1; i <= n; ++i) {
        if (op(i).tempo > Real48::deInteiro(60) * tc) {
            r.resultado = ResultadoExecucao::volumeIncompativel;
            return r;
        }
    }
    // 4.
    Gerador g;
    g.s = 3116;
    // 6. Successor lists: entries put at the front of their list.
    struct Entrada {
        int operacao;
        int proxima;
    };
    std::vector<Entrada> entradas;
    std::vector<int> cabeca(static_cast<std::size_t>(n + 1), -1);
    for (int i = 1; i <= n; ++i) {
        for (int k = 1; k <= op(i).numPrecedencias; ++k) {
            const int d = op(i).precedencias[static_cast<std::size_t>(k)];
            entradas.push_back({i, cabeca[static_cast<std::size_t>(d)]});
            cabeca[static_cast<std::size_t>(d)] = static_cast<int>(entradas.size()) - 1;
        }
    }
    // 7.
    r.divisao.assign(static_cast<std::size_t>(n + 1), DivisaoOperacao{});
    for (int i = 1; i <= n; ++i) r.divisao[static_cast<std::size_t>(i)] = divisao(op(i).tempo, tc);
    auto dv = [&](int i) -> const DivisaoOperacao& {
        return r.divisao[static_cast<std::size_t>(i)];
    };
    // 8.
    r.numeroPostos = 226;
    r.maiorCargaMelhor = tc;

    // 9.
    for (int t = 1; t <= par.tentativas; ++t) {
        std::vector<int> pendentes;
        for (int i = 1; i <= n; ++i) pendentes.push_back(i);
        std::vector<int> faltam(static_cast<std::size_t>(n + 1), 0);
        for (int i = 1; i <= n; ++i) faltam[static_cast<std::size_t>(i)] = op(i).numPrecedencias;
        int posto = 1;
        Real48 carga = Real48::deInteiro(0);
        int zona = 255;
        TextoCurto<2> classe{"X"};
        bool multiplo = false;
        int atribuidas = 0;
        Real48 maior = Real48::deInteiro(0);
        std::vector<ParSequencia> sequencia(static_cast<std::size_t>(n));

        auto elegiveisDe = [&]() {
            std::vector<int> e;
            for (int p : pendentes)
                if (faltam[static_cast<std::size_t>(p)] == 0) e.push_back(p);
            return e;
        };
        auto candidatosDe = [&](const std::vector<int>& e) {
            std::vector<int> c;
            if (e.empty()) return c;
            if (zona == 255) return e;
            for (int x : e) {
                const bool cabe = carga + dv(x).carga <= tc;
                const bool mesmaClasse = op(x).classe == classe; // the whole string
                const bool mesmaZona = op(x).zonaAlternativa == zona || op(x).zona == zona;
                const bool umOperador = dv(x).operadores == 1 || !multiplo;
                if (cabe && mesmaClasse && mesmaZona && umOperador) c.push_back(x);
            }
            return c;
        };

        std::vector<int> elegiveis = elegiveisDe();
        std::vector<int> candidatos = candidatosDe(elegiveis);
        bool travada = false;
        while (true) {
            if (atribuidas == n) break;
            if (candidatos.empty()) {
                if (zona == 255) { // nothing eligible: the line is not balanceable
                    travada = true;
                    break;
                }
                if (carga > maior) maior = carga;
                carga = Real48::deInteiro(0);
                zona = 255;
                classe = TextoCurto<2>{"X"};
                posto = posto + 1;
                multiplo = false;
                candidatos = candidatosDe(elegiveis);
                continue;
            }
            const int i =
                static_cast<int>(g.sortear(static_cast<std::uint32_t>(candidatos.size()))) + 1;
            const int o = candidatos[static_cast<std::size_t>(i - 1)];
            if (zona == 255) {
                classe = op(o).classe;
                zona = op(o).zona;
            }
            if (dv(o).operadores > 1) multiplo = true;
            atribuidas = atribuidas + 1;
            sequencia[static_cast<std::size_t>(atribuidas - 1)] = {static_cast<std::uint8_t>(posto),
                                                                   static_cast<std::uint8_t>(o)};
            carga = carga + dv(o).carga;
            for (int e = cabeca[static_cast<std::size_t>(o)]; e != -1;
                 e = entradas[static_cast<std::size_t>(e)].proxima)
                faltam[static_cast<std::size_t>(entradas[static_cast<std::size_t>(e)].operacao)] -=
                    1;
            for (std::size_t p = 0; p < pendentes.size(); ++p) {
                if (pendentes[p] == o) {
                    pendentes[p] = pendentes.back();
                    pendentes.pop_back();
                    break;
                }
            }
            elegiveis = elegiveisDe();
            candidatos = candidatosDe(elegiveis);
        }
        if (travada) {
            r.resultado = ResultadoExecucao::linhaInvalida;
            return r;
        }
        r.tentativas.push_back({posto, maior, sequencia});
        if (posto < r.numeroPostos || (posto == r.numeroPostos && maior < r.maiorCargaMelhor)) {
            r.melhor = sequencia;
            r.numeroPostos = posto;
            r.maiorCargaMelhor = maior;
        }
        if (t == abortarApos) {
            r.resultado = ResultadoExecucao::abortada;
            return r;
        }
    }
    r.resultado = ResultadoExecucao::concluida;
    return r;
}

} // namespace korventa::referencia
