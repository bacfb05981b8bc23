// The balancing heuristic on a generated line and on the published benchmark instances.
//
//   salbp_bench --dados DIR [--repeticoes N] [--repeticoes-referencia N] [--sem-otto]
//               [--sem-instancias] [--limite N]
//
// DIR holds optima.csv, scholl1993/*.IN2 and otto2013/ (optima_subset.csv and the .alb
// files). Two parts, both printed as Markdown on standard output:
//
// 1. Speed: the production run against the plain reference of the tests on generated lines
//    of 225 operations with 65,535 trials, median wall time of N runs each, and the heap
//    allocations the production run makes (counted by replacing operator new here).
// 2. Quality: every instance that the line format holds, imported as korventa-importar
//    imports it, balanced with volume 1 and the available time equal to each published
//    cycle time, with 10, 1,000 and 65,535 trials: stations found against the optimum, and
//    the times. The reference runs 65,535 trials once per pair; as a run's first trials do
//    not depend on how many follow, its best of the first 10 and 1,000 trials is what a run
//    of 10 or 1,000 trials gives, and all three must equal the production run's stations,
//    sequence and largest load.
//
// This is a measurement, never a test: nothing here fails a build.
#include "../tests/balanceamento/heuristica_referencia.hpp"
#include "balanceamento/heuristica.hpp"
#include "importar/importacao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------
// Every allocation of the program is counted. The replacements take from malloc and give
// back to free, which the compiler, seeing operator new inlined into free, takes for a
// mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::size_t alocacoes = 0;
} // namespace

void* operator new(std::size_t n) {
    ++alocacoes;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++alocacoes;
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace korventa;
using Relogio = std::chrono::steady_clock;

constexpr std::uint16_t tentativasMaximas = 65535;
constexpr std::array<std::uint16_t, 3> contagens = {10, 1000, 65535};

double segundosDesde(Relogio::time_point inicio) {
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string fixo(double v, int casas) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", casas, v);
    return b;
}

bool lerTexto(const std::string& nome, std::string& texto) {
    std::ifstream f(nome, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    texto = s.str();
    return true;
}

// ---------------------------------------------------------------------------------------
// Runs.

struct Corrida {
    ResultadoExecucao resultado = ResultadoExecucao::concluida;
    int postos = 0;
    Real48 maiorCarga;
    std::vector<ParSequencia> sequencia;
    double segundos = 0;
    std::size_t alocacoes = 0;
};

Corrida correrProducao(const LinhaMontagem& linha, ParametrosBalanceamento par,
                       std::uint16_t tentativas, ExecucaoBalanceamento& execucao) {
    par.tentativas = tentativas;
    MonitorSilencioso monitor;
    Corrida c;
    const std::size_t antes = alocacoes;
    const auto inicio = Relogio::now();
    c.resultado = executarBalanceamento(linha, par, execucao, monitor);
    c.segundos = segundosDesde(inicio);
    c.alocacoes = alocacoes - antes;
    c.postos = execucao.numeroPostos;
    c.maiorCarga = execucao.maiorCargaMelhor;
    const SequenciaPostos& s = execucao.melhorSequencia();
    for (int j = 1; j <= linha.numOperacoes; ++j)
        c.sequencia.push_back(s[static_cast<std::size_t>(j)]);
    return c;
}

// The reference's best of its first `tentativas` trials, by the run's own rule.
Corrida melhorDaReferencia(const referencia::Execucao& r, std::uint16_t tentativas) {
    Corrida c;
    c.resultado = r.resultado;
    c.postos = postosIniciais;
    c.maiorCarga = r.tempoCiclo;
    const std::size_t n = std::min<std::size_t>(tentativas, r.tentativas.size());
    for (std::size_t t = 0; t < n; ++t) {
        const referencia::Tentativa& x = r.tentativas[t];
        if (x.postos < c.postos || (x.postos == c.postos && x.maiorCarga < c.maiorCarga)) {
            c.postos = x.postos;
            c.maiorCarga = x.maiorCarga;
            c.sequencia = x.sequencia;
        }
    }
    return c;
}

bool iguais(const Corrida& a, const Corrida& b) {
    return a.resultado == b.resultado && a.postos == b.postos && a.maiorCarga == b.maiorCarga &&
           a.sequencia == b.sequencia;
}

// ---------------------------------------------------------------------------------------
// Speed: generated lines.

// 225 operations drawn from a fixed seed. Mixed: classes D, E and P, three zones, one
// operation in five with an alternative zone, one in twenty longer than a cycle; times of
// 0.05 to 0.45 cycles, up to three predecessors among the twelve operations before. Plain:
// one class and one zone, the same times and precedences. Precedences that the verification
// refuses as implied are dropped, so both pass it.
LinhaMontagem gerarLinha(bool mista) {
    std::mt19937 g(mista ? 225 : 226);
    auto sorteio = [&g](int n) { return static_cast<int>(g() % static_cast<unsigned>(n)); };
    LinhaMontagem linha;
    linha.numOperacoes = maxOperacoes;
    for (int i = 1; i <= maxOperacoes; ++i) {
        Operacao& op = linha.operacoes[static_cast<std::size_t>(i)];
        op.descricao.atribuir("OPERACAO " + std::to_string(i));
        op.codigoCargo = static_cast<std::uint16_t>(100 + sorteio(8));
        op.referencia = static_cast<std::uint16_t>(i);
        op.zona = 1;
        op.classe.atribuir("P");
        if (mista) {
            const int c = sorteio(10);
            op.classe.atribuir(c == 0 ? "D" : c == 1 ? "E" : "P");
            op.zona = static_cast<std::uint8_t>(1 + sorteio(3));
            if (sorteio(5) == 0) op.zonaAlternativa = static_cast<std::uint8_t>(1 + (op.zona % 3));
        }
        // The cycle is 10 (480 over 48): thousandths.
        const bool longa = mista && sorteio(20) == 0;
        const int milesimos = longa ? 10000 + sorteio(25001) : 500 + sorteio(4001);
        op.tempo = Real48::deInteiro(milesimos) / Real48::deInteiro(1000);
        if (i > 1) {
            const int k = sorteio(4);
            for (int x = 0; x < k; ++x) {
                const int p = std::max(1, i - 12) + sorteio(std::min(12, i - 1));
                bool repetida = false;
                for (int y = 1; y <= op.numPrecedencias; ++y)
                    repetida = repetida || op.precedencias[static_cast<std::size_t>(y)] == p;
                if (!repetida) op.precedencias[++op.numPrecedencias] = static_cast<std::uint8_t>(p);
            }
        }
    }
    std::vector<importacao::ArcoImplicito> retirados;
    std::string erro;
    importacao::retirarImplicitas(linha, retirados, erro);
    return linha;
}

bool consistente(LinhaMontagem linha) {
    auto v = std::make_unique<TabelaValidade>();
    preencherValidade(*v, linha.numOperacoes);
    return analisarLinha(linha, *v).achado == Achado::nenhum;
}

void medirVelocidade(int repeticoes, int repeticoesReferencia) {
    ParametrosBalanceamento par;
    par.tempoDisponivel = 480;
    par.volumeProducao = 48;
    par.tentativas = tentativasMaximas;

    std::cout << "## Speed: 225 operations, 65,535 trials\n\n"
              << "Median wall time of " << repeticoes << " production runs and "
              << repeticoesReferencia
              << " reference runs (the plain version of the tests, which rebuilds the "
                 "eligible and candidate lists by scanning after every assignment).\n\n"
              << "| line | stations | production | per trial | reference | per trial | "
                 "ratio | same result | allocations in a production run |\n"
              << "|---|---:|---:|---:|---:|---:|---:|:---:|---|\n";
    std::string metas;
    for (const bool mista : {true, false}) {
        const LinhaMontagem linha = gerarLinha(mista);
        auto execucao = std::make_unique<ExecucaoBalanceamento>();
        std::vector<double> tp;
        Corrida prod;
        for (int r = 0; r < repeticoes; ++r) {
            prod = correrProducao(linha, par, tentativasMaximas, *execucao);
            tp.push_back(prod.segundos);
        }
        // A run of one trial: what a run takes from the heap besides its trials.
        const Corrida uma = correrProducao(linha, par, 1, *execucao);

        std::vector<double> tr;
        Corrida ref;
        for (int r = 0; r < repeticoesReferencia; ++r) {
            const auto inicio = Relogio::now();
            const referencia::Execucao e = referencia::executar(linha, par);
            tr.push_back(segundosDesde(inicio));
            if (r == 0) ref = melhorDaReferencia(e, tentativasMaximas);
        }
        const double mp = mediana(tp);
        const double mr = mediana(tr);
        std::cout << "| "
                  << (mista ? "mixed: 3 classes, 3 zones, alternative zones, long ops"
                            : "plain: one class, one zone")
                  << (consistente(linha) ? "" : " (NOT consistent)") << " | " << prod.postos
                  << " | " << fixo(mp * 1000, 1) << " ms | "
                  << fixo(mp * 1e6 / tentativasMaximas, 2) << " µs | " << fixo(mr, 2) << " s | "
                  << fixo(mr * 1e6 / tentativasMaximas, 1) << " µs | " << fixo(mr / mp, 1) << " | "
                  << (iguais(prod, ref) ? "yes" : "**NO**") << " | " << prod.alocacoes
                  << " (one-trial run: " << uma.alocacoes << ") |\n";
        const bool rapida = mr / mp >= 10;
        const bool porTentativa = mp * 1e6 / tentativasMaximas <= 20;
        metas += std::string("- ") + (mista ? "mixed" : "plain") + " line: at least 10 times the " +
                 "reference's speed: " + (rapida ? "met" : "**not met**") +
                 "; at most 20 µs a trial: " + (porTentativa ? "met" : "**not met**") +
                 "; no allocation inside a trial: " +
                 (prod.alocacoes == uma.alocacoes ? "met" : "**not met**") + "\n";
    }
    std::cout << "\nTargets:\n\n" << metas << "\n";
}

// ---------------------------------------------------------------------------------------
// Quality: the published instances.

struct Par {
    std::string instancia;
    int n = 0;
    int ciclo = 0;
    int otimo = 0;       // 0: not known
    std::string limites; // "LB..UB" when not known
    int superior = 0;    // the upper bound when not known
    std::string arquivo;
};

std::vector<std::string> campos(const std::string& linha) {
    std::vector<std::string> r;
    std::string c;
    for (const char x : linha) {
        if (x == ',') {
            r.push_back(c);
            c.clear();
        } else if (x != '\r') {
            c += x;
        }
    }
    r.push_back(c);
    return r;
}

int inteiro(const std::string& s) {
    return s.empty() ? 0 : std::atoi(s.c_str());
}

std::vector<Par> lerScholl(const std::string& dados) {
    std::vector<Par> r;
    std::string texto;
    if (!lerTexto(dados + "/optima.csv", texto)) return r;
    std::istringstream s(texto);
    std::string l;
    std::getline(s, l);
    while (std::getline(s, l)) {
        const std::vector<std::string> c = campos(l);
        if (c.size() < 4) continue;
        r.push_back({c[0], inteiro(c[1]), inteiro(c[2]), inteiro(c[3]), "", inteiro(c[3]),
                     dados + "/scholl1993/" + c[0] + ".IN2"});
    }
    return r;
}

std::vector<Par> lerOtto(const std::string& dados) {
    std::vector<Par> r;
    std::string texto;
    if (!lerTexto(dados + "/otto2013/optima_subset.csv", texto)) return r;
    std::istringstream s(texto);
    std::string l;
    std::getline(s, l);
    while (std::getline(s, l)) {
        const std::vector<std::string> c = campos(l);
        if (c.size() < 7) continue;
        r.push_back({c[0], inteiro(c[1]), inteiro(c[2]), inteiro(c[3]), c[4] + ".." + c[5],
                     inteiro(c[5]), dados + "/otto2013/" + c[6]});
    }
    return r;
}

struct Medida {
    Par par;
    bool importada = false;
    std::string motivo;
    std::array<int, 3> postos{};
    std::array<double, 3> segundos{};
    bool igual = true;
    double segundosReferencia = 0;
};

Medida medirPar(const Par& p, LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                bool comReferencia) {
    Medida m;
    m.par = p;
    ParametrosBalanceamento par;
    par.volumeProducao = 1;
    par.tempoDisponivel = static_cast<std::uint16_t>(p.ciclo);
    referencia::Execucao ref;
    if (comReferencia) {
        par.tentativas = tentativasMaximas;
        const auto inicio = Relogio::now();
        ref = referencia::executar(linha, par);
        m.segundosReferencia = segundosDesde(inicio);
    }
    for (std::size_t k = 0; k < contagens.size(); ++k) {
        // The short runs are repeated for a steadier time.
        const int vezes = contagens[k] < tentativasMaximas ? 5 : 1;
        std::vector<double> t;
        Corrida c;
        for (int v = 0; v < vezes; ++v) {
            c = correrProducao(linha, par, contagens[k], execucao);
            t.push_back(c.segundos);
        }
        m.postos[k] = c.resultado == ResultadoExecucao::concluida ? c.postos : -1;
        m.segundos[k] = mediana(t);
        if (comReferencia) m.igual = m.igual && iguais(c, melhorDaReferencia(ref, contagens[k]));
    }
    return m;
}

std::string otimoTexto(const Par& p) {
    return p.otimo > 0 ? std::to_string(p.otimo) : "[" + p.limites + "]";
}

std::string postosTexto(int postos, const Par& p) {
    if (postos < 0) return "refused";
    const int limite = p.otimo > 0 ? p.otimo : p.superior;
    if (postos <= limite) return std::to_string(postos);
    return "**" + std::to_string(postos) + "**";
}

void resumir(const std::string& titulo, const std::vector<Medida>& ms) {
    int pares = 0;
    int comOtimo = 0;
    std::array<int, 3> otimos{};
    std::array<long, 3> excesso{};
    std::array<double, 3> tempo{};
    int diferentes = 0;
    for (const Medida& m : ms) {
        if (!m.importada) continue;
        ++pares;
        if (!m.igual) ++diferentes;
        for (std::size_t k = 0; k < 3; ++k) tempo[k] += m.segundos[k];
        if (m.par.otimo <= 0) continue;
        ++comOtimo;
        for (std::size_t k = 0; k < 3; ++k) {
            if (m.postos[k] == m.par.otimo) ++otimos[k];
            excesso[k] += m.postos[k] - m.par.otimo;
        }
    }
    std::cout << "| " << titulo << " | " << pares << " | " << comOtimo;
    for (std::size_t k = 0; k < 3; ++k) {
        std::cout << " | " << otimos[k] << " ("
                  << fixo(comOtimo ? 100.0 * otimos[k] / comOtimo : 0, 1) << " %), +" << excesso[k];
    }
    std::cout << " | " << fixo(tempo[2], 1) << " s | "
              << (diferentes == 0 ? "none" : std::to_string(diferentes)) << " |\n";
}

std::vector<Medida> medirConjunto(const std::vector<Par>& pares, bool comReferencia, int limite) {
    std::vector<Medida> r;
    auto linha = std::make_unique<LinhaMontagem>();
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    std::string arquivoLido;
    importacao::ResultadoMontagem montagem;
    int feitos = 0;
    for (const Par& p : pares) {
        if (limite > 0 && feitos >= limite) break;
        if (p.arquivo != arquivoLido) {
            arquivoLido = p.arquivo;
            std::string texto;
            if (!lerTexto(p.arquivo, texto)) {
                montagem = {};
                montagem.erro = "cannot be read";
            } else {
                montagem =
                    importacao::montarLinha(importacao::lerInstancia(texto), p.instancia, *linha);
            }
        }
        if (!montagem.aceita) {
            Medida m;
            m.par = p;
            m.motivo = montagem.erro;
            r.push_back(m);
            continue;
        }
        Medida m = medirPar(p, *linha, *execucao, comReferencia);
        m.importada = true;
        r.push_back(m);
        ++feitos;
        std::cerr << p.instancia << " c=" << p.ciclo << ": " << m.postos[0] << " " << m.postos[1]
                  << " " << m.postos[2] << " (" << fixo(m.segundos[2], 2) << " s, ref "
                  << fixo(m.segundosReferencia, 1) << " s)\n";
    }
    return r;
}

void imprimirTabela(const std::vector<Medida>& ms) {
    std::cout << "| instance | n | c | optimum | 10 | 1,000 | 65,535 | ms (10) | ms (1,000) | "
                 "ms (65,535) | same as reference |\n"
              << "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|:---:|\n";
    for (const Medida& m : ms) {
        if (!m.importada) continue;
        std::cout << "| " << m.par.instancia << " | " << m.par.n << " | " << m.par.ciclo << " | "
                  << otimoTexto(m.par);
        for (std::size_t k = 0; k < 3; ++k) std::cout << " | " << postosTexto(m.postos[k], m.par);
        std::cout << " | " << fixo(m.segundos[0] * 1000, 3) << " | "
                  << fixo(m.segundos[1] * 1000, 2) << " | " << fixo(m.segundos[2] * 1000, 1)
                  << " | " << (m.igual ? "yes" : "**NO**") << " |\n";
    }
    std::cout << "\n";
}

void imprimirRecusadas(const std::vector<Medida>& ms) {
    std::string anterior;
    for (const Medida& m : ms) {
        if (m.importada || m.par.instancia == anterior) continue;
        anterior = m.par.instancia;
        int pares = 0;
        for (const Medida& x : ms) pares += x.par.instancia == anterior ? 1 : 0;
        std::cout << "- " << anterior << " (" << pares << " cycle times): " << m.motivo << "\n";
    }
    std::cout << "\n";
}

int uso() {
    std::cerr << "uso: salbp_bench --dados DIR [--repeticoes N] [--repeticoes-referencia N] "
                 "[--sem-referencia] [--sem-otto] [--sem-instancias] [--limite N]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dados;
    int repeticoes = 5;
    int repeticoesReferencia = 3;
    bool comReferencia = true;
    bool otto = true;
    bool instancias = true;
    bool velocidade = true;
    int limite = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--dados" && temValor)
            dados = argv[++i];
        else if (a == "--repeticoes" && temValor)
            repeticoes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--repeticoes-referencia" && temValor)
            repeticoesReferencia = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limite" && temValor)
            limite = std::atoi(argv[++i]);
        else if (a == "--sem-referencia")
            comReferencia = false;
        else if (a == "--sem-otto")
            otto = false;
        else if (a == "--sem-instancias")
            instancias = false;
        else if (a == "--sem-velocidade")
            velocidade = false;
        else
            return uso();
    }
    if (instancias && dados.empty()) return uso();

    const auto inicio = Relogio::now();
    if (velocidade) medirVelocidade(repeticoes, repeticoesReferencia);
    if (instancias) {
        const std::vector<Medida> scholl = medirConjunto(lerScholl(dados), comReferencia, limite);
        std::vector<Medida> ottos;
        if (otto) ottos = medirConjunto(lerOtto(dados), comReferencia, limite);

        std::cout << "## Stations found against the optimum\n\n"
                  << "Volume 1, available time = cycle time c, the run's fixed seed, 10, 1,000 "
                     "and 65,535 trials. A count in bold is above the optimum (above the upper "
                     "bound where the optimum is not known); \"+k\" is the sum of the stations "
                     "above the optimum over the pairs with a known optimum. The reference runs "
                     "65,535 trials once per pair; its best of the first 10, 1,000 and 65,535 "
                     "trials is compared with each production run: the station count, the whole "
                     "sequence of assignments and the largest load must be the same.\n\n"
                  << "| data set | pairs run | with a known optimum | optimal with 10 trials | "
                     "optimal with 1,000 | optimal with 65,535 | time at 65,535 (sum) | "
                     "pairs differing from the reference |\n"
                  << "|---|---:|---:|---|---|---|---:|---|\n";
        resumir("Scholl 1993 (optima.csv)", scholl);
        if (otto) resumir("Otto et al. 2013, subset (c = 1000)", ottos);
        std::cout << "\nNot run, because the line format cannot hold them:\n\n";
        imprimirRecusadas(scholl);
        std::cout << "### Scholl 1993, every cycle time of optima.csv\n\n";
        imprimirTabela(scholl);
        if (otto) {
            std::cout << "### Otto, Otto and Scholl 2013, the copied subset (c = 1000)\n\n"
                      << "An optimum in brackets is the [lower..upper] bound of an instance "
                         "open in 2013.\n\n";
            imprimirTabela(ottos);
        }
    }
    std::cerr << "salbp_bench: " << fixo(segundosDesde(inicio), 1) << " s\n";
    return 0;
}
