// korventa-balancear: a line balanced without the screen, the result as JSON.
//
//   korventa-balancear LINHA.LIN --volume V | --volumes V1:V2[:PASSO] | --postos M
//                      [--tempo T] [--tentativas N] [--nucleos K]
//                      [--exato [--limite SEGUNDOS] [--memoria MIB]] [--progresso]
//                      [--grafico SAIDA.svg|png|pdf] [--csv SAIDA.csv] [--xlsx SAIDA.xlsx]
//
// The line is verified as the line editor verifies it (the item checks, then the
// precedences), then balanced by the program's own heuristic with the program's seed, so
// the stations are those that main-menu option 4 gives for the same line and parameters.
// T and N default to the available time and the trials of KORVENTA.CNF in the current
// directory, else 480 and 10. The trials run on K threads, by default and at most every one
// the machine has; the stations do not depend on K. The JSON says the lower bound of the
// station count (limiteInferior) and whether the count is proven the fewest (otimo).
//
// With --exato a branch and bound over stations then searches for fewer stations under
// the same station rules and proves the minimum; the heuristic's stations stay unless it
// finds fewer (metodo says which). With fewer than 1,000 trials it starts from the best of
// 1,000 when that has fewer stations (the first trials are the run's own). With --limite it stops
// after that many seconds and gives the best stations found, not proven; --memoria is what the
// search may hold, in MiB (by default a quarter of the machine's memory, at most 2,048). The
// policy is resolverLinha's (src/balanceamento/resolver_linha.hpp). With --progresso the
// trials done are shown on standard error while the run goes on, then the exact search's outcome
// and how far the count may be above the fewest.
// With --postos M instead of --volume the question is turned round: the shortest cycle time
// at which the line fits in at most M stations, and the volume it allows in T
// (tools/balancear/tipo2.hpp).
// --grafico draws the station-load chart, --csv writes the stations and the staffing
// summary for a spreadsheet, --xlsx a workbook of both with the chart (tools/balancear/saidas.hpp).
// --volumes balances the line at each volume of a range instead (tools/balancear/varredura.hpp);
// --progresso then says each volume as it ends.
//
// Exit codes: 0 balanced (JSON on standard output); 1 the line failed the verification
// (the system's message on standard error, with the operation); 2 wrong arguments (each
// option's message names it with its range); 3 the run refused the parameters (message 15,
// or a 0 from KORVENTA.CNF); 4 the line file cannot be read; 5 the JSON, the chart, the
// spreadsheet or the workbook could not be written.
#include "balanceamento/resolver_linha.hpp"
#include "balanceamento/resultado.hpp"
#include "balancear/codigos.hpp"
#include "balancear/json.hpp"
#include "balancear/parametros.hpp"
#include "balancear/saidas.hpp"
#include "balancear/texto_varredura.hpp"
#include "balancear/tipo2.hpp"
#include "balancear/varredura.hpp"
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "config/configuracao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace korventa;

using balancear::codigoIlegivel;
using balancear::codigoInconsistente;
using balancear::codigoRecusado;
using balancear::codigoSaida;
using balancear::codigoUso;

constexpr const char* textoUso =
    "uso: korventa-balancear LINHA.LIN --volume V | --volumes V1:V2[:PASSO] [--tempo T]\n"
    "                        [--tentativas N] [--nucleos K]\n"
    "                        [--exato [--limite SEGUNDOS] [--memoria MIB]] [--progresso]\n"
    "     V pecas no periodo, T tempo disponivel no periodo, N tentativas (cada um de\n"
    "     1 a 65535); T e N vem de KORVENTA.CNF do diretorio atual, ou 480 e 10.\n"
    "     --volumes balanceia cada volume de V1 a V2 (1 a 65535, V1 <= V2) de PASSO\n"
    "     em PASSO (1 a 65535; o padrao: 1).\n"
    "     K fios para as tentativas (0 a 65535; 0, o padrao: todos os da maquina).\n"
    "     --exato prova o menor numero de postos; --limite para a busca apos SEGUNDOS\n"
    "     (0 a 65535); --memoria MIB e o que a busca pode ocupar (1 a 65535; o padrao:\n"
    "     um quarto da memoria da maquina, no maximo 2048).\n";

int uso(const std::string& detalhe) {
    std::cerr << "korventa-balancear: " << detalhe << "\n"
              << textoUso << balancear::usoTipo2 << balancear::usoSaidas;
    return codigoUso;
}

struct Argumentos {
    std::string arquivo;
    std::optional<std::uint16_t> volume;
    std::optional<std::uint16_t> tempo;
    std::optional<std::uint16_t> tentativas;
    std::optional<std::uint16_t> nucleos;
    std::optional<std::uint16_t> limite;
    std::optional<std::uint16_t> memoria;
    std::optional<balancear::FaixaVolumes> volumes;
    std::optional<std::uint16_t> postos;
    bool exato = false;
    bool progresso = false;
    balancear::SaidasBalanceamento saidas;
};

// The smallest value of each numeric option: no volume, no available time, no trial, no
// memory and no station make a balancing; 0 threads is every thread and 0 seconds a search that
// stops at once.
struct OpcaoNumerica {
    const char* nome;
    std::optional<std::uint16_t> Argumentos::*destino;
    std::uint16_t minimo;
};
constexpr std::array<OpcaoNumerica, 7> opcoesNumericas = {{
    {"--volume", &Argumentos::volume, 1},
    {"--tempo", &Argumentos::tempo, 1},
    {"--tentativas", &Argumentos::tentativas, 1},
    {"--nucleos", &Argumentos::nucleos, 0},
    {"--limite", &Argumentos::limite, 0},
    {"--memoria", &Argumentos::memoria, 1},
    {"--postos", &Argumentos::postos, 1},
}};

// Empty when the arguments are fine, otherwise what is wrong.
std::string lerArgumentos(const std::vector<std::string>& a, Argumentos& r) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::string opcao = a[i];
        if (opcao == "--progresso" || opcao == "--exato") {
            bool& destino = opcao == "--exato" ? r.exato : r.progresso;
            if (destino) return "opcao repetida " + opcao;
            destino = true;
            continue;
        }
        if (opcao.rfind("--", 0) != 0) {
            if (!r.arquivo.empty()) return "mais de um arquivo de linha";
            r.arquivo = opcao;
            continue;
        }
        std::string valor;
        if (!balancear::valorDaOpcao(a, i, opcao, valor)) return "falta o valor de " + opcao;
        std::string erroSaida;
        switch (balancear::lerOpcaoSaida(opcao, valor, r.saidas, erroSaida)) {
        case balancear::OpcaoSaida::lida: continue;
        case balancear::OpcaoSaida::errada: return erroSaida;
        case balancear::OpcaoSaida::outra: break;
        }
        if (opcao == "--volumes") {
            if (r.volumes) return "opcao repetida " + opcao;
            balancear::FaixaVolumes f;
            const std::string erro = balancear::lerFaixaVolumes(valor, f);
            if (!erro.empty()) return erro;
            r.volumes = f;
            continue;
        }
        const auto o = std::find_if(opcoesNumericas.begin(), opcoesNumericas.end(),
                                    [&](const OpcaoNumerica& x) { return opcao == x.nome; });
        if (o == opcoesNumericas.end()) return "opcao desconhecida " + opcao;
        std::optional<std::uint16_t>& destino = r.*(o->destino);
        if (destino.has_value()) return "opcao repetida " + opcao;
        std::uint16_t v = 0;
        if (!balancear::lerNumero16(valor, v) || v < o->minimo)
            return opcao + " quer um inteiro de " + std::to_string(o->minimo) + " a 65535: \"" +
                   valor + "\"";
        destino = v;
    }
    if (r.arquivo.empty()) return "falta o arquivo de linha";
    if (r.volume && r.volumes) return "--volume e --volumes nao valem juntos";
    if (r.postos && (r.volume || r.volumes))
        return std::string(r.volume ? "--volume" : "--volumes") + " e --postos nao valem juntos";
    if (!r.volume && !r.volumes && !r.postos) return "falta --volume (ou --volumes, ou --postos)";
    if (r.limite && !r.exato) return "--limite so vale com --exato";
    if (r.memoria && !r.exato) return "--memoria so vale com --exato";
    return {};
}

constexpr std::array<const char*, 9> nomesItens = {"",           "descricao", "codigoCargo",
                                                   "classe",     "zona",      "zonaAlternativa",
                                                   "referencia", "tempo",     "precedencias"};

// The verification as the editor finds the line once its pages have been read: true when
// the line is consistent, otherwise the finding is said.
bool verificar(const std::string& nome, LinhaMontagem& linha) {
    if (linha.numOperacoes == 0) {
        std::cerr << nome << ": a linha nao tem operacoes\n";
        return false;
    }
    auto v = std::make_unique<TabelaValidade>();
    preencherValidadeLida(*v, linha);
    const ResultadoVerificacao r = analisarLinha(linha, *v);
    if (r.achado == Achado::nenhum) return true;
    std::cerr << nome << ": " << r.texto;
    if (r.achado == Achado::itemInconsistente) {
        std::cerr << " - operacao " << r.operacao << ", item " << r.item << " ("
                  << nomesItens[static_cast<std::size_t>(r.item)] << ")";
    }
    std::cerr << "\n";
    return false;
}

// The trials done, on standard error: in place on a terminal, otherwise a line every tenth
// of the run; then where the exact search starts from, when that is a larger run.
class MonitorProgresso final : public MonitorResolucao {
public:
    MonitorProgresso(bool ativo, std::uint16_t tentativasDoComeco)
        : ativo_(ativo), terminal_(::isatty(2) == 1), tentativasDoComeco_(tentativasDoComeco) {}
    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        if (!ativo_) return;
        const int partes = terminal_ ? 100 : 10;
        const int parte = static_cast<int>(static_cast<long>(p.tentativa) * partes / p.tentativas);
        if (parte == parte_ && p.tentativa != p.tentativas) return;
        parte_ = parte;
        std::cerr << (terminal_ ? "\r" : "") << "tentativa " << p.tentativa << " de "
                  << p.tentativas << " (" << p.tentativa * 100L / p.tentativas
                  << "%), melhor: " << static_cast<int>(p.melhorPostos) << " postos"
                  << (terminal_ ? "" : "\n") << std::flush;
        if (terminal_ && p.tentativa == p.tentativas) std::cerr << "\n";
    }
    void buscaExataComeca(int postos, bool doComeco) override {
        if (ativo_ && doComeco)
            std::cerr << "exato: comeca de " << postos << " postos (" << tentativasDoComeco_
                      << " tentativas)\n";
    }

private:
    bool ativo_;
    bool terminal_;
    std::uint16_t tentativasDoComeco_;
    int parte_ = -1;
};

PedidoResolucao pedidoDe(const Argumentos& a) {
    PedidoResolucao pedido;
    pedido.nucleos = a.nucleos.value_or(0);
    pedido.cortar = true;
    pedido.exato = a.exato;
    if (a.limite) pedido.limiteSegundos = *a.limite;
    pedido.ajustes.memoriaMiB = a.memoria.value_or(0);
    return pedido;
}

// The volumes of the range, each balanced; the JSON of all of them.
int executarVarredura(plataforma::Plataforma& p, const Argumentos& a, const LinhaMontagem& linha,
                      const ParametrosBalanceamento& par) {
    balancear::Varredura v;
    const std::string nome = balancear::nomeDaLinha(a.arquivo);
    v.nomeLinha = nome;
    v.tempoDisponivel = par.tempoDisponivel;
    v.tentativas = par.tentativas;
    v.exato = a.exato;
    // With --progresso each volume is said on standard error as it ends.
    balancear::AvisoVolume aviso;
    if (a.progresso) {
        aviso = [](const balancear::PontoVarredura& ponto) {
            std::cerr << "volume " << ponto.volume << ": ";
            if (ponto.heuristica != ResultadoExecucao::concluida)
                std::cerr << ponto.recusa << "\n";
            else
                std::cerr << ponto.postos << " postos, limite inferior " << ponto.limiteInferior
                          << (ponto.otimo ? " (o menor numero possivel)" : "") << "\n";
        };
    }
    if (!balancear::varrerVolumes(linha, par, *a.volumes, pedidoDe(a), v, aviso)) {
        std::cerr << a.arquivo << ": a busca exata nao aceita esta linha\n";
        return codigoInconsistente;
    }
    if (!balancear::gravarSaidasVarredura(p, a.saidas, v, std::cerr)) return codigoSaida;
    std::cout << balancear::jsonVarredura(v);
    std::cout.flush();
    return std::cout ? 0 : codigoSaida;
}

int executar(const Argumentos& a) {
    plataforma::PlataformaMemoria p;
    auto linha = std::make_unique<LinhaMontagem>();
    if (!ferramentas::lerLinha(p, a.arquivo, *linha, std::cerr)) return codigoIlegivel;
    if (!verificar(a.arquivo, *linha)) return codigoInconsistente;

    ParametrosBalanceamento par = balancear::parametrosFerramenta(
        p, a.volume.value_or(a.volumes ? a.volumes->inicio : 1), a.tempo, a.tentativas);
    if (a.postos) {
        return balancear::executarTipo2(p,
                                        {a.arquivo, *a.postos, par, a.tentativas.has_value(),
                                         pedidoDe(a), a.progresso, a.saidas},
                                        *linha);
    }
    // KORVENTA.CNF may hold 0 for either; the run would refuse it as the screen's "error in
    // the data", which would blame the line. Say where it comes from and what overrides it.
    if (par.tempoDisponivel == 0 || par.tentativas == 0) {
        std::cerr << "korventa-balancear: " << nomeArquivoConfiguracao
                  << (par.tempoDisponivel == 0 ? " da tempo disponivel 0; use --tempo T"
                                               : " da 0 tentativas; use --tentativas N")
                  << " (1 a 65535)\n";
        return codigoRecusado;
    }
    if (a.volumes) return executarVarredura(p, a, *linha, par);

    const PedidoResolucao pedido = pedidoDe(a);
    auto execucao = std::make_unique<ExecucaoBalanceamento>();
    MonitorProgresso monitor(a.progresso, pedido.ajustes.tentativasDoComeco);
    const ResolucaoLinha r = resolverLinha(*linha, par, *execucao, pedido, &monitor);
    switch (r.heuristica) {
    case ResultadoExecucao::concluida: break;
    case ResultadoExecucao::parametrosRecusados:
    case ResultadoExecucao::volumeIncompativel:
        std::cerr << a.arquivo << ": " << textoFalha(r.heuristica, *execucao) << "\n";
        return codigoRecusado;
    case ResultadoExecucao::linhaInvalida:
    case ResultadoExecucao::abortada:
        std::cerr << a.arquivo << ": " << textoFalha(r.heuristica, *execucao) << "\n";
        return codigoInconsistente;
    }
    if (a.exato && r.exato.estado == EstadoExato::recusado) {
        std::cerr << a.arquivo << ": a busca exata nao aceita esta linha\n";
        return codigoInconsistente;
    }

    balancear::Balanceamento b;
    b.limiteInferior = r.limiteInferior;
    b.otimo = r.otimo;
    b.metodo = r.metodo;
    // With --exato the search starts from a larger run when the trials asked for are fewer
    // and not at the bound (resolverLinha); its first trials are the run's own.
    if (a.exato && r.postosHeuristica > r.limiteLinha &&
        par.tentativas < pedido.ajustes.tentativasDoComeco)
        b.tentativas = pedido.ajustes.tentativasDoComeco;
    if (a.exato && a.progresso) {
        const ResultadoExato& e = r.exato;
        std::cerr << "exato: " << e.postos << " postos, "
                  << (b.otimo ? "minimo provado"
                              : "nao provado (limite inferior " + std::to_string(e.limiteInferior) +
                                    ")")
                  << ", " << e.nos << " postos tentados"
                  << (e.porSat ? ", com o resolvedor SAT" : "") << "\n";
    }

    if (a.progresso) {
        const int acima = execucao->numeroPostos - b.limiteInferior;
        std::cerr << static_cast<int>(execucao->numeroPostos) << " postos, limite inferior "
                  << b.limiteInferior
                  << (b.otimo ? ": o menor numero possivel"
                              : ": no maximo " + std::to_string(acima) + " acima do menor")
                  << "\n";
    }

    auto resultado = std::make_unique<ResultadoBalanceamento>();
    auto resumo = std::make_unique<ResumoPessoal>();
    TotaisPessoal totais;
    if (!calcularResultado(*linha, par, *execucao, *resultado, *resumo, totais)) {
        std::cerr << a.arquivo << ": o balanceamento nao deu uma atribuicao completa\n";
        return codigoInconsistente;
    }
    const std::string nome = balancear::nomeDaLinha(a.arquivo);
    b.nomeLinha = nome;
    b.linha = linha.get();
    b.parametros = &par;
    b.execucao = execucao.get();
    b.resultado = resultado.get();
    b.resumo = resumo.get();
    balancear::SaidasBalanceamento saidas = a.saidas;
    saidas.opcoesGrafico.limiteInferior = b.limiteInferior;
    if (!balancear::gravarSaidas(p, saidas, b, std::cerr)) return codigoSaida;
    std::cout << balancear::jsonBalanceamento(b);
    std::cout.flush();
    return std::cout ? 0 : codigoSaida;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (const auto r = ferramentas::responderAjuda(a, "korventa-balancear",
                                                   std::string(textoUso) + balancear::usoTipo2 +
                                                       balancear::usoSaidas)) {
        return *r;
    }
    Argumentos args;
    const std::string erro = lerArgumentos(a, args);
    if (!erro.empty()) return uso(erro);
    return executar(args);
}
