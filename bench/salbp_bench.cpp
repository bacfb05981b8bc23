// The balancing heuristic, its lower bounds and the exact search on generated lines, the
// sample lines and the published benchmark instances.
//
//   salbp_bench --dados DIR [--amostras DIR] [--repeticoes N] [--repeticoes-referencia N]
//               [--sem-referencia] [--sem-otto] [--sem-instancias] [--sem-velocidade]
//               [--sem-exato] [--limite-exato S] [--limite N]
//   salbp_bench --dados DIR --amostras DIR --tipo2 [--limite-tipo2 S] [--limite-linhas-tipo2 L]
//   [--juntos K] salbp_bench --gravar-geradas DIR
//
// DIR holds optima.csv, scholl1993/*.IN2 and otto2013/ (optima_subset.csv and the .alb
// files); the sample lines (*.LIN) are read from --amostras. Printed as Markdown on
// standard output:
//
// 1. Speed: the production run against the plain reference of the tests on generated lines
//    of 225 operations with 65,535 trials, median wall time of N runs each, and the heap
//    allocations the production run makes (counted by replacing operator new here); then
//    the same lines and the largest sample line on one thread and on every core, with and
//    without the trials that give up, every result compared with the plain run's.
// 2. Quality: every instance that the line format holds, imported as korventa-importar
//    imports it, balanced with volume 1 and the available time equal to each published
//    cycle time, with 10, 1,000 and 65,535 trials on every core: stations found against the
//    lower bound and the optimum, and the times. The reference runs 65,535 trials once per
//    pair; as a run's first trials do not depend on how many follow, its best of the first
//    10 and 1,000 trials is what a run of 10 or 1,000 trials gives, and all three must
//    equal the production run's stations, sequence and largest load.
// 3. Exact: for every pair, as korventa-balancear --exato --tentativas 1000 --nucleos 1
//    runs it (the heuristic's 1,000 trials, then the search), with S seconds at most
//    (default 10): the count, whether it is proven, and the processor time; then the
//    sample lines and generated lines of 225 operations with three classes and three zones.
//
// --tipo2 measures only the reverse question, the shortest cycle for at most m stations
// (resolverCiclo, korventa-balancear --postos): Scholl's SALBP-2 pairs
// (scholl1993/salbp2_data_sets_table.csv) exact within S seconds each (default 10) on one
// thread, K pairs at a time (default 4), and the heuristic's 1,000 trials against the
// proven cycle; then the sample lines and the generated lines at the stations of their own
// exact balancing (S seconds each) at the program's volumes, the type II search given L
// seconds a line (default 120). Printed as one section.
//
// --gravar-geradas writes the generated lines of the exact table as DIR/G1.LIN to G5.LIN,
// for korventa-balancear (volume 48, available time 480), and does nothing else.
//
// This is a measurement, never a test: nothing here fails a build.
#include "../tests/balanceamento/heuristica_referencia.hpp"
#include "balanceamento/heuristica.hpp"
#include "balanceamento/limites/limite_inferior.hpp"
#include "balanceamento/resolver_ciclo.hpp"
#include "balanceamento/resolver_linha.hpp"
#include "importar/importacao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <thread>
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

// The processor time of the whole process so far.
double segundosProcessador() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

Corrida correrProducao(const LinhaMontagem& linha, ParametrosBalanceamento par,
                       std::uint16_t tentativas, ExecucaoBalanceamento& execucao,
                       const OpcoesExecucao& opcoes = {}) {
    par.tentativas = tentativas;
    MonitorSilencioso monitor;
    Corrida c;
    const std::size_t antes = alocacoes;
    const auto inicio = Relogio::now();
    c.resultado = executarBalanceamento(linha, par, execucao, monitor, opcoes);
    c.segundos = segundosDesde(inicio);
    c.alocacoes = alocacoes - antes;
    c.postos = execucao.numeroPostos;
    c.maiorCarga = execucao.maiorCargaMelhor;
    const SequenciaPostos& s = execucao.melhorSequencia();
    for (int j = 1; j <= linha.numOperacoes; ++j) c.sequencia.push_back(s[j]);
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
LinhaMontagem gerarLinha(bool mista, unsigned semente = 0) {
    std::mt19937 g(semente != 0 ? semente : mista ? 225 : 226);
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

// A .LIN file, as the batch tool reads it; false when it cannot be read.
bool lerLin(const std::string& nome, LinhaMontagem& linha) {
    std::string texto;
    if (!lerTexto(nome, texto)) return false;
    const std::span<const std::uint8_t> imagem(reinterpret_cast<const std::uint8_t*>(texto.data()),
                                               texto.size());
    const ConteudoLinha c = lerImagemLinha(imagem, linha.operacoes);
    if (!c.valido) return false;
    linha.cabecalho = c.cabecalho;
    linha.numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    return true;
}

// Counts the trials given up.
class MonitorContador final : public MonitorBalanceamento {
public:
    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        if (!p.completa) ++cortadas;
    }
    int cortadas = 0;
};

// 65,535 trials on one thread and on every core, with and without the trials that give up.
void medirNucleos(const std::string& amostras, int repeticoes) {
    struct Caso {
        std::string nome;
        LinhaMontagem linha;
        ParametrosBalanceamento par;
    };
    std::vector<Caso> casos;
    ParametrosBalanceamento par;
    par.tempoDisponivel = 480;
    par.volumeProducao = 48;
    casos.push_back({"generated, mixed: 3 classes, 3 zones, alternative zones, long ops",
                     gerarLinha(true), par});
    casos.push_back({"generated, plain: one class, one zone", gerarLinha(false), par});
    if (!amostras.empty()) {
        Caso c{"sample GELADEIR (225 operations), volume 60", {}, par};
        c.par.volumeProducao = 60;
        if (lerLin(amostras + "/GELADEIR.LIN", c.linha)) casos.push_back(c);
    }
    const unsigned todos = nucleosEfetivos(0);
    std::cout << "## Trials on every core: 225 operations, 65,535 trials\n\n"
              << "Median wall time of " << repeticoes << " runs, on 1 thread and on all " << todos
              << " threads, each with every trial run to its end and with the trials that "
                 "give up once they cannot be kept. Every run must give the stations, sequence "
                 "and largest load of the plain run on one thread.\n\n"
              << "| line | stations | 1 thread | 1 thread, giving up | trials given up | " << todos
              << " threads | " << todos
              << " threads, giving up | speed-up, all cores | speed-up, all cores giving up | "
                 "same result |\n"
              << "|---|---:|---:|---:|---:|---:|---:|---:|---:|:---:|\n";
    std::string metas;
    for (const Caso& c : casos) {
        auto execucao = std::make_unique<ExecucaoBalanceamento>();
        std::array<double, 4> ms{};
        bool iguais_ = true;
        Corrida base;
        int cortadas = 0;
        for (int modo = 0; modo < 4; ++modo) {
            OpcoesExecucao o;
            o.nucleos = modo < 2 ? 1 : 0;
            o.cortar = modo % 2 == 1;
            std::vector<double> tempos;
            Corrida r;
            for (int k = 0; k < repeticoes; ++k) {
                r = correrProducao(c.linha, c.par, tentativasMaximas, *execucao, o);
                tempos.push_back(r.segundos);
            }
            ms[static_cast<std::size_t>(modo)] = mediana(tempos) * 1000;
            if (modo == 0) base = r;
            iguais_ = iguais_ && iguais(r, base);
            if (modo == 1) {
                MonitorContador contador;
                ParametrosBalanceamento p = c.par;
                p.tentativas = tentativasMaximas;
                executarBalanceamento(c.linha, p, *execucao, contador, o);
                cortadas = contador.cortadas;
            }
        }
        std::cout << "| " << c.nome << " | " << base.postos << " | " << fixo(ms[0], 1) << " ms | "
                  << fixo(ms[1], 1) << " ms | " << fixo(100.0 * cortadas / tentativasMaximas, 1)
                  << " % | " << fixo(ms[2], 1) << " ms | " << fixo(ms[3], 1) << " ms | "
                  << fixo(ms[0] / ms[2], 1) << " | " << fixo(ms[0] / ms[3], 1) << " | "
                  << (iguais_ ? "yes" : "**NO**") << " |\n";
        metas += "- " + c.nome + ": at least 10 times faster on all cores than on one: " +
                 (ms[0] / ms[3] >= 10 ? "met" : "**not met**") + " (" + fixo(ms[0] / ms[3], 1) +
                 " giving up, " + fixo(ms[0] / ms[2], 1) +
                 " without); results identical: " + (iguais_ ? "met" : "**not met**") + "\n";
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

// The rows of a CSV file below its header, each split into its cells; none when the file
// cannot be read.
std::vector<std::vector<std::string>> linhasCsv(const std::string& caminho) {
    std::vector<std::vector<std::string>> r;
    std::string texto;
    if (!lerTexto(caminho, texto)) return r;
    std::istringstream s(texto);
    std::string l;
    std::getline(s, l);
    while (std::getline(s, l)) r.push_back(campos(l));
    return r;
}

std::vector<Par> lerScholl(const std::string& dados) {
    std::vector<Par> r;
    for (const std::vector<std::string>& c : linhasCsv(dados + "/optima.csv")) {
        if (c.size() < 4) continue;
        r.push_back({c[0], inteiro(c[1]), inteiro(c[2]), inteiro(c[3]), "", inteiro(c[3]),
                     dados + "/scholl1993/" + c[0] + ".IN2"});
    }
    return r;
}

std::vector<Par> lerOtto(const std::string& dados) {
    std::vector<Par> r;
    for (const std::vector<std::string>& c : linhasCsv(dados + "/otto2013/optima_subset.csv")) {
        if (c.size() < 7) continue;
        r.push_back({c[0], inteiro(c[1]), inteiro(c[2]), inteiro(c[3]), c[4] + ".." + c[5],
                     inteiro(c[5]), dados + "/otto2013/" + c[6]});
    }
    return r;
}

// The exact search's outcome on one line, as korventa-balancear --exato runs it.
struct Exata {
    bool feita = false;
    int heuristica = 0; // the stations of its 1,000 trials
    int postos = 0;
    bool provado = false;
    int limiteInferior = 0; // at the end: the proven count, or the best bound known
    int limiteLinha = 0;    // before the search: the bounds of korventa-balancear's JSON
    double segundos = 0;    // processor time, trials and search
    double parede = 0;      // wall time of the whole call, which the limit counts
    std::uint64_t nos = 0;
};

Exata medirExata(const LinhaMontagem& linha, ParametrosBalanceamento par, double limite) {
    Exata e;
    par.tentativas = 1000;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    PedidoResolucao pedido;
    pedido.nucleos = 1;
    pedido.cortar = true;
    pedido.exato = true;
    pedido.limiteSegundos = limite;
    const double inicio = segundosProcessador();
    const auto inicioParede = Relogio::now();
    const ResolucaoLinha r = resolverLinha(linha, par, *execucao, pedido);
    if (r.heuristica != ResultadoExecucao::concluida) return e;
    e.segundos = segundosProcessador() - inicio;
    e.parede = segundosDesde(inicioParede);
    e.heuristica = r.postosHeuristica;
    e.limiteLinha = r.limiteLinha;
    e.feita = r.exato.estado != EstadoExato::recusado;
    e.postos = r.exato.postos;
    e.provado = r.exato.estado == EstadoExato::provado;
    e.limiteInferior = r.exato.limiteInferior;
    e.nos = r.exato.nos;
    return e;
}

struct Medida {
    Par par;
    bool importada = false;
    std::string motivo;
    std::array<int, 3> postos{};
    std::array<double, 3> segundos{};
    int limiteInferior = 0; // the bounds of korventa-balancear's JSON
    bool igual = true;
    double segundosReferencia = 0;
    Exata exata;
};

Medida medirPar(const Par& p, LinhaMontagem& linha, ExecucaoBalanceamento& execucao,
                bool comReferencia, double limiteExato) {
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
        OpcoesExecucao todos;
        todos.nucleos = 0;
        todos.cortar = true;
        for (int v = 0; v < vezes; ++v) {
            c = correrProducao(linha, par, contagens[k], execucao, todos);
            t.push_back(c.segundos);
        }
        m.postos[k] = c.resultado == ResultadoExecucao::concluida ? c.postos : -1;
        m.segundos[k] = mediana(t);
        if (comReferencia) m.igual = m.igual && iguais(c, melhorDaReferencia(ref, contagens[k]));
    }
    m.limiteInferior = calcularLimiteInferior(linha, execucao).valor;
    if (limiteExato > 0) m.exata = medirExata(linha, par, limiteExato);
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
    int noLimite = 0;
    for (const Medida& m : ms) {
        if (!m.importada) continue;
        ++pares;
        if (!m.igual) ++diferentes;
        if (m.postos[2] == m.limiteInferior) ++noLimite;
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
    std::cout << " | " << noLimite << " | " << fixo(tempo[2], 1) << " s | "
              << (diferentes == 0 ? "none" : std::to_string(diferentes)) << " |\n";
}

// The exact search over a data set: pairs proven, against the published optima, the
// processor time, and how far the heuristic's 65,535 trials are from the proven minimum.
std::string resumirExato(const std::string& titulo, const std::vector<Medida>& ms, double limite) {
    int pares = 0, comOtimo = 0, provados = 0, provadosComOtimo = 0, iguaisAoOtimo = 0,
        diferentesDoOtimo = 0;
    double total = 0, maior = 0, totalProvados = 0, alem = 0;
    int acima = 0, emUmSegundo = 0;
    long excesso = 0;
    int excessoMaior = 0;
    for (const Medida& m : ms) {
        if (!m.importada || !m.exata.feita) continue;
        ++pares;
        total += m.exata.segundos;
        maior = std::max(maior, m.exata.segundos);
        alem = std::max(alem, m.exata.parede - limite);
        if (m.par.otimo > 0) ++comOtimo;
        if (!m.exata.provado) continue;
        ++provados;
        // One thread, node budgets rather than the clock: what is proven by then is proven by
        // a run limited to it.
        if (m.exata.parede <= 1.0) ++emUmSegundo;
        totalProvados += m.exata.segundos;
        if (m.par.otimo > 0) {
            ++provadosComOtimo;
            (m.exata.postos == m.par.otimo ? iguaisAoOtimo : diferentesDoOtimo) += 1;
        }
        if (m.postos[2] > m.exata.postos) {
            ++acima;
            excesso += m.postos[2] - m.exata.postos;
            excessoMaior = std::max(excessoMaior, m.postos[2] - m.exata.postos);
        }
    }
    std::cout << "| " << titulo << " | " << pares << " | " << comOtimo << " | " << provados << " | "
              << emUmSegundo << " | " << provadosComOtimo << " of " << comOtimo << " | "
              << iguaisAoOtimo
              << (diferentesDoOtimo == 0 ? ""
                                         : ", **" + std::to_string(diferentesDoOtimo) + " differ**")
              << " | " << fixo(total, 1) << " s | " << fixo(totalProvados, 1) << " s | "
              << fixo(maior, 2) << " s | " << acima << " of " << provados << " ("
              << fixo(provados ? 100.0 * acima / provados : 0, 1) << " %), +" << excesso
              << ", at most +" << excessoMaior << " | " << fixo(std::max(alem, 0.0), 2) << " s |\n";
    return titulo + ": " + std::to_string(provadosComOtimo) + " of " + std::to_string(comOtimo) +
           " pairs with a known optimum proven within " + fixo(limite, 0) + " s each, " +
           std::to_string(iguaisAoOtimo) + " equal to it; processor time " + fixo(total, 1) +
           " s in all";
}

std::vector<Medida> medirConjunto(const std::vector<Par>& pares, bool comReferencia, int limite,
                                  double limiteExato) {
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
        Medida m = medirPar(p, *linha, *execucao, comReferencia, limiteExato);
        m.importada = true;
        r.push_back(m);
        ++feitos;
        std::cerr << p.instancia << " c=" << p.ciclo << ": " << m.postos[0] << " " << m.postos[1]
                  << " " << m.postos[2] << " bound " << m.limiteInferior << " ("
                  << fixo(m.segundos[2], 2) << " s, ref " << fixo(m.segundosReferencia, 1)
                  << " s); exact " << m.exata.postos << (m.exata.provado ? " proven" : "") << " in "
                  << fixo(m.exata.segundos, 2) << " s\n";
    }
    return r;
}

std::string exatoTexto(const Exata& e) {
    if (!e.feita) return "-";
    return e.provado ? std::to_string(e.postos)
                     : "**" + std::to_string(e.postos) + "** (not proven)";
}

void imprimirTabela(const std::vector<Medida>& ms, bool comExato) {
    std::cout << "| instance | n | c | optimum | bound | 10 | 1,000 | 65,535 | "
              << (comExato ? "exact | s (exact) | " : "")
              << "ms (10) | ms (1,000) | ms (65,535) | same as reference |\n"
              << "|---|---:|---:|---:|---:|---:|---:|---:|" << (comExato ? "---:|---:|" : "")
              << "---:|---:|---:|:---:|\n";
    for (const Medida& m : ms) {
        if (!m.importada) continue;
        std::cout << "| " << m.par.instancia << " | " << m.par.n << " | " << m.par.ciclo << " | "
                  << otimoTexto(m.par) << " | " << m.limiteInferior;
        for (std::size_t k = 0; k < 3; ++k) std::cout << " | " << postosTexto(m.postos[k], m.par);
        if (comExato)
            std::cout << " | " << exatoTexto(m.exata) << " | " << fixo(m.exata.segundos, 3);
        std::cout << " | " << fixo(m.segundos[0] * 1000, 3) << " | "
                  << fixo(m.segundos[1] * 1000, 2) << " | " << fixo(m.segundos[2] * 1000, 1)
                  << " | " << (m.igual ? "yes" : "**NO**") << " |\n";
    }
    std::cout << "\n";
}

// The exact search on the sample lines and on generated lines of 225 operations with three
// classes and three zones.
void medirLinhasExatas(const std::string& amostras, double limite) {
    struct Caso {
        std::string nome;
        LinhaMontagem linha;
        ParametrosBalanceamento par;
    };
    std::vector<Caso> casos;
    for (const char* nome : {"CAFETEIR", "FOGAO4B", "GELADEIR"}) {
        Caso c{nome, {}, {}};
        if (amostras.empty() || !lerLin(amostras + "/" + nome + ".LIN", c.linha)) continue;
        for (const int volume : {30, 60, 120, 240}) {
            c.par.tempoDisponivel = 480;
            c.par.volumeProducao = static_cast<std::uint16_t>(volume);
            casos.push_back(c);
        }
    }
    for (unsigned semente = 1; semente <= 5; ++semente) {
        ParametrosBalanceamento par;
        par.tempoDisponivel = 480;
        par.volumeProducao = 48;
        casos.push_back(
            {"generated " + std::to_string(semente), gerarLinha(true, 1000 + semente), par});
    }
    std::cout << "### Lines with classes and zones\n\n"
              << "The sample lines at several volumes (available time 480), and lines of 225 "
                 "operations generated as the mixed line of the speed table (classes D, E and P, "
                 "three zones, one operation in five with an alternative zone, one in twenty "
                 "longer than a cycle; cycle 10) with other seeds. Processor time as above, at "
                 "most "
              << fixo(limite, 0)
              << " s a line. \"bound of the line\" is korventa-balancear's limiteInferior, "
                 "before the search: the largest of the bounds, among them the stations each "
                 "kind of station (class and zone of its first operation) needs, with the "
                 "fewest stations of each group of kinds on its own searched. On these lines "
                 "the search first shortens the heuristic's stations window by window, then "
                 "the branch and bound goes on while a satisfiability solver, on threads of "
                 "its own, looks for the bound's count and for one station fewer than the "
                 "best, and takes each group of kinds alone at the fewest stations proven "
                 "for it. "
                 "`salbp_bench --gravar-geradas DIR` writes the generated lines as DIR/G1.LIN "
                 "to G5.LIN, for korventa-balancear; `bench/exato_longo.sh` gives them a long "
                 "time each, into `docs/exato-longo.md`.\n\n"
              << "| line | n | volume | cycle | heuristic (1,000) | bound of the line | exact | "
                 "proven | s | wall s |\n"
              << "|---|---:|---:|---:|---:|---:|---:|:---:|---:|---:|\n";
    for (const Caso& c : casos) {
        const Exata e = medirExata(c.linha, c.par, limite);
        const Real48 ciclo =
            Real48::deNatural(c.par.tempoDisponivel) / Real48::deNatural(c.par.volumeProducao);
        std::cerr << c.nome << " v=" << c.par.volumeProducao << ": " << e.heuristica << " -> "
                  << e.postos << (e.provado ? " proven" : "") << " in " << fixo(e.segundos, 2)
                  << " s\n";
        std::cout << "| " << c.nome << " | " << int{c.linha.numOperacoes} << " | "
                  << c.par.volumeProducao << " | " << ciclo.texto(3) << " | " << e.heuristica
                  << " | " << e.limiteLinha << " | " << e.postos << " | "
                  << (e.provado ? "yes" : "**no**") << " | " << fixo(e.segundos, 2) << " | "
                  << fixo(e.parede, 2) << " |\n";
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

// ---------------------------------------------------------------------------------------
// The reverse question: the shortest cycle for at most m stations.

// The processor time of the calling thread: each pair runs on one thread of its own.
double segundosFio() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct ParTipo2 {
    std::string grafo;
    int m = 0;
    int otimo = 0; // the published c*, 0 when only [inferior, superior] is known
    int inferior = 0;
    int superior = 0;
};

// The files of the graphs whose names the table gives otherwise.
std::string arquivoGrafo(const std::string& grafo) {
    if (grafo == "Arcus1") return "ARC83";
    if (grafo == "Arcus2") return "ARC111";
    if (grafo == "Kilbridge") return "KILBRID";
    if (grafo == "Sawyer") return "SAWYER30";
    if (grafo == "Tonge") return "TONGE70";
    std::string r = grafo;
    for (char& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

std::vector<ParTipo2> lerSalbp2(const std::string& dados) {
    std::vector<ParTipo2> r;
    for (const std::vector<std::string>& c :
         linhasCsv(dados + "/scholl1993/salbp2_data_sets_table.csv")) {
        // data_set,graph,m,c* or "[LB,UB]",...
        if (c.size() < 4) continue;
        ParTipo2 p;
        p.grafo = c[1];
        p.m = inteiro(c[2]);
        if (!c[3].empty() && c[3][0] == '"') {
            p.inferior = inteiro(c[3].substr(2));
            p.superior = c.size() > 4 ? inteiro(c[4]) : 0;
        } else {
            p.otimo = p.inferior = p.superior = inteiro(c[3]);
        }
        r.push_back(p);
    }
    return r;
}

struct MedidaTipo2 {
    ParTipo2 par;
    bool importada = false;
    std::string motivo;
    ResolucaoCiclo exato;
    double segundos = 0;
    ResolucaoCiclo heuristica;
    double segundosHeuristica = 0;
};

ResolucaoCiclo medirCiclo(const LinhaMontagem& linha, int m, bool exato, double limite,
                          unsigned nucleos, double& segundos, bool partilhar = true) {
    PedidoCiclo pedido;
    pedido.partilhar = partilhar;
    pedido.postos = m;
    pedido.tentativas = 1000;
    pedido.nucleos = nucleos;
    pedido.exato = exato;
    if (exato) pedido.limiteSegundos = limite;
    pedido.ajustes.memoriaMiB = 512;
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    const double inicio = segundosFio();
    ResolucaoCiclo r = resolverCiclo(linha, pedido, *execucao);
    segundos = segundosFio() - inicio;
    return r;
}

std::string cicloTexto(const ResolucaoCiclo& r) {
    return r.estado == EstadoCiclo::encontrado ? r.tempoCiclo.texto(0) : "-";
}

void medirTipo2(const std::string& dados, const std::string& amostras, double limite,
                double limiteLinhas, unsigned juntos) {
    const std::vector<ParTipo2> pares = lerSalbp2(dados);
    std::vector<MedidaTipo2> ms(pares.size());
    std::atomic<std::size_t> proximo{0};
    auto trabalhar = [&]() {
        auto linha = std::make_unique<LinhaMontagem>();
        for (std::size_t i = proximo++; i < pares.size(); i = proximo++) {
            MedidaTipo2& m = ms[i];
            m.par = pares[i];
            std::string texto;
            importacao::ResultadoMontagem montagem;
            if (!lerTexto(dados + "/scholl1993/" + arquivoGrafo(m.par.grafo) + ".IN2", texto)) {
                m.motivo = "cannot be read";
                continue;
            }
            montagem =
                importacao::montarLinha(importacao::lerInstancia(texto), m.par.grafo, *linha);
            if (!montagem.aceita) {
                m.motivo = montagem.erro;
                continue;
            }
            m.importada = true;
            // The published cycles hold every task in one worker's cycle.
            m.exato = medirCiclo(*linha, m.par.m, true, limite, 1, m.segundos, false);
            m.heuristica = medirCiclo(*linha, m.par.m, false, 0, 1, m.segundosHeuristica, false);
            std::cerr << m.par.grafo << " m=" << m.par.m << ": " << cicloTexto(m.exato)
                      << (m.exato.otimo ? " proven" : "") << " (published "
                      << (m.par.otimo > 0 ? std::to_string(m.par.otimo)
                                          : std::to_string(m.par.inferior) + ".." +
                                                std::to_string(m.par.superior))
                      << ") in " << fixo(m.segundos, 2) << " s; heuristic "
                      << cicloTexto(m.heuristica) << "\n";
        }
    };
    std::vector<std::thread> fios;
    for (unsigned k = 0; k < std::max(1u, juntos); ++k) fios.emplace_back(trabalhar);
    for (std::thread& f : fios) f.join();

    int rodados = 0, comOtimo = 0, provados = 0, iguais = 0, provadosIguais = 0, abertos = 0;
    int heuristicaOtima = 0, comparaveis = 0;
    double soma = 0, maior = 0, somaDesvio = 0, maiorDesvio = 0;
    std::string maiorPar;
    std::vector<std::string> diferentes, sobreAbertos;
    for (const MedidaTipo2& m : ms) {
        if (!m.importada) continue;
        ++rodados;
        soma += m.segundos;
        if (m.segundos > maior) {
            maior = m.segundos;
            maiorPar = m.par.grafo + " m=" + std::to_string(m.par.m);
        }
        const bool achou = m.exato.estado == EstadoCiclo::encontrado;
        const double c = achou ? m.exato.tempoCiclo.paraDouble() : 0;
        if (m.exato.otimo) ++provados;
        const std::string nome = m.par.grafo + " m=" + std::to_string(m.par.m);
        if (m.par.otimo > 0) {
            ++comOtimo;
            if (achou && c == m.par.otimo) ++iguais;
            if (m.exato.otimo && c == m.par.otimo) ++provadosIguais;
            if (!achou || c != m.par.otimo || !m.exato.otimo)
                diferentes.push_back(nome + ": " + cicloTexto(m.exato) +
                                     (m.exato.otimo
                                          ? " proven"
                                          : " not proven, bound " + m.exato.cicloMinimo.texto(0)) +
                                     " against " + std::to_string(m.par.otimo));
        } else {
            ++abertos;
            sobreAbertos.push_back(nome + " [" + std::to_string(m.par.inferior) + ", " +
                                   std::to_string(m.par.superior) + "]: " +
                                   (m.exato.otimo ? "proven " + cicloTexto(m.exato)
                                                  : "found " + cicloTexto(m.exato) + ", bound " +
                                                        m.exato.cicloMinimo.texto(0)));
        }
        if (m.exato.otimo && m.heuristica.estado == EstadoCiclo::encontrado) {
            ++comparaveis;
            const double d = m.heuristica.tempoCiclo.paraDouble() - c;
            if (d <= 0) ++heuristicaOtima;
            somaDesvio += d / c;
            maiorDesvio = std::max(maiorDesvio, d / c);
        }
    }

    std::cout << "## Type II: the shortest cycle for at most m stations\n\n"
              << "`korventa-balancear LINHA.LIN --postos M --exato` (`resolverCiclo`) on every "
                 "pair of Scholl's SALBP-2 data set whose graph the line format holds, the graph "
                 "imported as for the tables above: at most "
              << fixo(limite, 0) << " s a pair, one thread a pair (" << juntos
              << " pairs at a time, 512 MiB each), processor time of that thread. As the published "
                 "cycles do, only cycles at least the longest task time are taken "
                 "(`PedidoCiclo::partilhar` false): below it korventa's own rule would share "
                 "that task among several workers, which the classic problem does not allow.\n\n"
              << "| pairs run | with a published c* | proven | equal to c* | proven equal to c* "
                 "| open pairs | processor time (sum) | largest |\n"
              << "|---:|---:|---:|---:|---:|---:|---:|---|\n"
              << "| " << rodados << " | " << comOtimo << " | " << provados << " | " << iguais
              << " | " << provadosIguais << " | " << abertos << " | " << fixo(soma, 1) << " s | "
              << fixo(maior, 2) << " s (" << maiorPar << ") |\n\n";
    std::cout << "Not run, because the line format cannot hold them:";
    std::string anterior;
    for (const MedidaTipo2& m : ms) {
        if (m.importada || m.par.grafo == anterior) continue;
        anterior = m.par.grafo;
        std::cout << " " << anterior << " (" << m.motivo << ");";
    }
    std::cout << "\n\n";
    if (!diferentes.empty()) {
        std::cout << "Pairs with a published c* not proven equal to it:\n\n";
        for (const std::string& d : diferentes) std::cout << "- " << d << "\n";
        std::cout << "\n";
    }
    if (!sobreAbertos.empty()) {
        std::cout << "The open pairs (published [LB, UB]):\n\n";
        for (const std::string& d : sobreAbertos) std::cout << "- " << d << "\n";
        std::cout << "\n";
    }
    std::cout << "Target, every pair with a published c* proven equal to it within "
              << fixo(limite, 0)
              << " s: " << (provadosIguais == comOtimo ? "**met**" : "**not met**") << " ("
              << provadosIguais << " of " << comOtimo << ").\n\n";

    std::cout << "### The heuristic against the proven cycle\n\n"
              << "`--postos M` without `--exato`: 1,000 trials at each cycle tried, one thread, "
                 "on the pairs whose cycle the exact search proved.\n\n"
              << "| pairs | heuristic optimal | mean above the proven | largest above |\n"
              << "|---:|---:|---:|---:|\n"
              << "| " << comparaveis << " | " << heuristicaOtima << " | "
              << fixo(comparaveis > 0 ? 100 * somaDesvio / comparaveis : 0, 2) << " % | "
              << fixo(100 * maiorDesvio, 2) << " % |\n\nNo target is set for the heuristic.\n\n";

    // The sample lines and the generated ones at the stations of their exact balancing.
    struct Caso {
        std::string nome;
        LinhaMontagem linha;
        int volume = 0;
    };
    std::vector<Caso> casos;
    for (const char* nome : {"CAFETEIR", "FOGAO4B", "GELADEIR"}) {
        Caso c{nome, {}, 0};
        if (amostras.empty() || !lerLin(amostras + "/" + nome + ".LIN", c.linha)) continue;
        for (const int volume : {30, 60, 120, 240}) {
            c.volume = volume;
            casos.push_back(c);
        }
    }
    for (unsigned semente = 1; semente <= 5; ++semente)
        casos.push_back(
            {"generated " + std::to_string(semente), gerarLinha(true, 1000 + semente), 48});
    std::cout << "### Lines with classes and zones\n\n"
              << "Each line balanced first at the volume (available time 480) as `--exato` does "
                 "for at most "
              << fixo(limite, 0)
              << " s, then `--postos` at the stations it found: the heuristic's "
                 "cycle (1,000 trials a cycle), the exact search's for at most "
              << fixo(limiteLinhas, 0)
              << " s (processor time; the exact search takes up to four threads on these "
                 "lines), its proven lower bound, and whether the cycle is proven the shortest. "
                 "The generated lines are those of `salbp_bench --gravar-geradas`.\n\n"
              << "| line | volume | cycle | stations (type I) | heuristic cycle | exact cycle | "
                 "bound | proven | volume allowed | s |\n"
              << "|---|---:|---:|---:|---:|---:|---:|:---:|---:|---:|\n";
    for (const Caso& c : casos) {
        ParametrosBalanceamento par;
        par.tempoDisponivel = 480;
        par.volumeProducao = static_cast<std::uint16_t>(c.volume);
        const Exata tipo1 = medirExata(c.linha, par, limite);
        double sh = 0, se = 0;
        const ResolucaoCiclo h = medirCiclo(c.linha, tipo1.postos, false, 0, 0, sh);
        const auto inicio = segundosProcessador();
        const ResolucaoCiclo e = medirCiclo(c.linha, tipo1.postos, true, limiteLinhas, 0, se);
        se = segundosProcessador() - inicio;
        auto volume = [](const ResolucaoCiclo& r) {
            return r.estado == EstadoCiclo::encontrado
                       ? std::to_string(
                             static_cast<int>(480 / r.tempoCiclo.paraDouble() * (1 + 1e-9)))
                       : std::string("-");
        };
        auto texto = [](const ResolucaoCiclo& r, Real48 v) {
            return r.estado == EstadoCiclo::encontrado ? v.texto(3) : std::string("none");
        };
        const Real48 ciclo =
            Real48::deNatural(480) / Real48::deNatural(static_cast<std::uint32_t>(c.volume));
        std::cerr << c.nome << " v=" << c.volume << " m=" << tipo1.postos << ": heuristic "
                  << h.tempoCiclo.texto(3) << ", exact " << e.tempoCiclo.texto(3)
                  << (e.otimo ? " proven" : "") << " in " << fixo(se, 1) << " s\n";
        std::cout << "| " << c.nome << " | " << c.volume << " | " << ciclo.texto(3) << " | "
                  << tipo1.postos << (tipo1.provado ? "" : " (not proven)") << " | "
                  << texto(h, h.tempoCiclo) << " | " << texto(e, e.tempoCiclo) << " | "
                  << texto(e, e.cicloMinimo) << " | " << (e.otimo ? "yes" : "**no**") << " | "
                  << volume(e) << " | " << fixo(se, 1) << " |\n";
    }
    std::cout << "\nNo target is set for these lines: the table says what is found and "
                 "proven.\n\n";
}

// The generated lines of the exact table, as .LIN files.
int gravarGeradas(const std::string& pasta) {
    for (unsigned semente = 1; semente <= 5; ++semente) {
        const std::vector<std::uint8_t> imagem = imagemGravacao(gerarLinha(true, 1000 + semente));
        const std::string nome = pasta + "/G" + std::to_string(semente) + ".LIN";
        std::ofstream f(nome, std::ios::binary);
        f.write(reinterpret_cast<const char*>(imagem.data()),
                static_cast<std::streamsize>(imagem.size()));
        if (!f) {
            std::cerr << nome << ": nao gravado\n";
            return 1;
        }
    }
    return 0;
}

int uso() {
    std::cerr << "uso: salbp_bench --dados DIR [--amostras DIR] [--repeticoes N] "
                 "[--repeticoes-referencia N] [--sem-referencia] [--sem-otto] [--sem-instancias] "
                 "[--sem-velocidade] [--sem-exato] [--limite-exato S] [--limite N]\n"
                 "       salbp_bench --dados DIR --amostras DIR --tipo2 [--limite-tipo2 S] "
                 "[--limite-linhas-tipo2 L] [--juntos K]\n"
                 "       salbp_bench --gravar-geradas DIR\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string dados;
    std::string amostras;
    int repeticoes = 5;
    int repeticoesReferencia = 3;
    bool comReferencia = true;
    bool otto = true;
    bool instancias = true;
    bool velocidade = true;
    bool exato = true;
    double limiteExato = 10;
    int limite = 0;
    bool tipo2 = false;
    double limiteTipo2 = 10;
    double limiteLinhasTipo2 = 120;
    unsigned juntos = 4;
    if (argc == 3 && std::string(argv[1]) == "--gravar-geradas") return gravarGeradas(argv[2]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool temValor = i + 1 < argc;
        if (a == "--dados" && temValor)
            dados = argv[++i];
        else if (a == "--amostras" && temValor)
            amostras = argv[++i];
        else if (a == "--repeticoes" && temValor)
            repeticoes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--repeticoes-referencia" && temValor)
            repeticoesReferencia = std::max(1, std::atoi(argv[++i]));
        else if (a == "--limite" && temValor)
            limite = std::atoi(argv[++i]);
        else if (a == "--limite-exato" && temValor)
            limiteExato = std::max(0.1, std::atof(argv[++i]));
        else if (a == "--sem-referencia")
            comReferencia = false;
        else if (a == "--sem-otto")
            otto = false;
        else if (a == "--sem-instancias")
            instancias = false;
        else if (a == "--sem-velocidade")
            velocidade = false;
        else if (a == "--sem-exato")
            exato = false;
        else if (a == "--tipo2")
            tipo2 = true;
        else if (a == "--limite-tipo2" && temValor)
            limiteTipo2 = std::max(0.1, std::atof(argv[++i]));
        else if (a == "--limite-linhas-tipo2" && temValor)
            limiteLinhasTipo2 = std::max(0.1, std::atof(argv[++i]));
        else if (a == "--juntos" && temValor)
            juntos = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        else
            return uso();
    }
    if (instancias && dados.empty()) return uso();

    const auto inicio = Relogio::now();
    if (tipo2) {
        medirTipo2(dados, amostras, limiteTipo2, limiteLinhasTipo2, juntos);
        std::cerr << "salbp_bench: " << fixo(segundosDesde(inicio), 1) << " s\n";
        return 0;
    }
    if (velocidade) {
        medirVelocidade(repeticoes, repeticoesReferencia);
        medirNucleos(amostras, repeticoes);
    }
    if (instancias) {
        const double le = exato ? limiteExato : 0;
        const std::vector<Medida> scholl =
            medirConjunto(lerScholl(dados), comReferencia, limite, le);
        std::vector<Medida> ottos;
        if (otto) ottos = medirConjunto(lerOtto(dados), comReferencia, limite, le);

        std::cout << "## Stations found against the optimum\n\n"
                  << "Volume 1, available time = cycle time c, the run's fixed seed, 10, 1,000 "
                     "and 65,535 trials on every core. A count in bold is above the optimum "
                     "(above the upper bound where the optimum is not known); \"+k\" is the sum "
                     "of the stations above the optimum over the pairs with a known optimum. "
                     "\"bound\" is the lower bound of the station count that korventa-balancear "
                     "writes as limiteInferior; a count equal to it is proven the fewest. The "
                     "reference runs 65,535 trials once per pair; its best of the first 10, 1,000 "
                     "and 65,535 trials is compared with each production run: the station count, "
                     "the whole sequence of assignments and the largest load must be the "
                     "same.\n\n"
                  << "| data set | pairs run | with a known optimum | optimal with 10 trials | "
                     "optimal with 1,000 | optimal with 65,535 | 65,535 at the bound | time at "
                     "65,535 (sum) | pairs differing from the reference |\n"
                  << "|---|---:|---:|---|---|---|---:|---:|---|\n";
        resumir("Scholl 1993 (optima.csv)", scholl);
        if (otto) resumir("Otto et al. 2013, subset (c = 1000)", ottos);
        std::cout << "\nNot run, because the line format cannot hold them:\n\n";
        imprimirRecusadas(scholl);

        if (exato) {
            std::cout
                << "## The proven minimum\n\n"
                << "korventa-balancear --exato --tentativas 1000 --nucleos 1 on every pair: the "
                   "heuristic's 1,000 trials give the first stations, then the branch and bound "
                   "over stations searches for fewer and proves the minimum, for at most "
                << fixo(limiteExato, 0)
                << " s a pair. The times are processor seconds of the trials and the search, "
                   "one thread. \"above the proven minimum\" counts the pairs where the "
                   "heuristic's 65,535 trials give more stations than the proven minimum. "
                   "\"proven in 1 s\" counts the pairs proven within 1 s of wall time (one "
                   "thread, and the search's budgets count nodes, not the clock, so a run limited "
                   "to 1 s proves the same); \"past the limit\" is the largest wall time of a "
                   "call beyond its limit, over every pair.\n\n"
                << "| data set | pairs run | with a known optimum | proven | proven in 1 s | of "
                   "those with a known optimum | proven equal to the published optimum | "
                   "processor time (sum) | of the proven | largest | heuristic at 65,535 above "
                   "the proven minimum | past the limit |\n"
                << "|---|---:|---:|---:|---:|---:|---|---:|---:|---:|---|---:|\n";
            std::string metas = resumirExato("Scholl 1993 (optima.csv)", scholl, limiteExato);
            if (otto)
                metas += "\n- " +
                         resumirExato("Otto et al. 2013, subset (c = 1000)", ottos, limiteExato);
            std::cout << "\nTargets:\n\n- " << metas << "\n\n";
            medirLinhasExatas(amostras, limiteExato);
        }

        std::cout << "### Scholl 1993, every cycle time of optima.csv\n\n";
        imprimirTabela(scholl, exato);
        if (otto) {
            std::cout << "### Otto, Otto and Scholl 2013, the copied subset (c = 1000)\n\n"
                      << "An optimum in brackets is the [lower..upper] bound of an instance "
                         "open in 2013.\n\n";
            imprimirTabela(ottos, exato);
        }
    }
    std::cerr << "salbp_bench: " << fixo(segundosDesde(inicio), 1) << " s\n";
    return 0;
}
