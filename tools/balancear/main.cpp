// korventa-balancear: a line balanced without the screen, the result as JSON.
//
//   korventa-balancear LINHA.LIN --volume V|--postos M [--tempo T] [--tentativas N] [--nucleos K]
//                      [--exato [--limite SEGUNDOS] [--memoria MIB]] [--progresso]
//                      [--grafico SAIDA.svg|png|pdf] [--csv SAIDA.csv]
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
// summary for a spreadsheet (tools/balancear/saidas.hpp).
//
// Exit codes: 0 balanced (JSON on standard output); 1 the line failed the verification
// (the system's message on standard error, with the operation); 2 wrong arguments; 3 the
// run refused the parameters (message 6 or 15); 4 the line file cannot be read; 5 the
// JSON, the chart or the spreadsheet could not be written.
#include "balanceamento/resolver_linha.hpp"
#include "balanceamento/resultado.hpp"
#include "balancear/json.hpp"
#include "balancear/parametros.hpp"
#include "balancear/saidas.hpp"
#include "balancear/tipo2.hpp"
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "config/configuracao.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <unistd.h>

#include <array>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace korventa;

constexpr int codigoInconsistente = 1;
constexpr int codigoUso = 2;
constexpr int codigoRecusado = 3;
constexpr int codigoIlegivel = 4;
constexpr int codigoSaida = 5;

constexpr const char* textoUso =
    "uso: korventa-balancear LINHA.LIN --volume V [--tempo T] [--tentativas N] [--nucleos K]\n"
    "                        [--exato [--limite SEGUNDOS] [--memoria MIB]] [--progresso]\n"
    "     V pecas no periodo, T tempo disponivel no periodo, N tentativas (0 a 65535);\n"
    "     T e N vem de KORVENTA.CNF do diretorio atual, ou 480 e 10.\n"
    "     K fios para as tentativas (0, o padrao: todos os da maquina).\n"
    "     --exato prova o menor numero de postos; --limite para a busca apos SEGUNDOS;\n"
    "     --memoria MIB e o que a busca pode ocupar (1 a 65535; o padrao: um quarto\n"
    "     da memoria da maquina, no maximo 2048).\n";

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
    std::optional<std::uint16_t> postos;
    bool exato = false;
    bool progresso = false;
    balancear::SaidasBalanceamento saidas;
};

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
        std::optional<std::uint16_t>* destino = opcao == "--volume"       ? &r.volume
                                                : opcao == "--tempo"      ? &r.tempo
                                                : opcao == "--tentativas" ? &r.tentativas
                                                : opcao == "--nucleos"    ? &r.nucleos
                                                : opcao == "--limite"     ? &r.limite
                                                : opcao == "--memoria"    ? &r.memoria
                                                : opcao == "--postos"     ? &r.postos
                                                                          : nullptr;
        if (destino == nullptr) return "opcao desconhecida " + opcao;
        if (destino->has_value()) return "opcao repetida " + opcao;
        // A search in no memory at all cannot run.
        // ... nor a line in no station.
        const bool positivo = destino == &r.memoria || destino == &r.postos;
        std::uint16_t v = 0;
        if (!balancear::lerNumero16(valor, v) || (positivo && v == 0))
            return opcao + " quer um inteiro de " + (positivo ? "1" : "0") + " a 65535: \"" +
                   valor + "\"";
        *destino = v;
    }
    if (r.arquivo.empty()) return "falta o arquivo de linha";
    if (r.volume && r.postos) return "--volume e --postos nao valem juntos";
    if (!r.volume && !r.postos) return "falta --volume (ou --postos)";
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

int executar(const Argumentos& a) {
    plataforma::PlataformaMemoria p;
    auto linha = std::make_unique<LinhaMontagem>();
    if (!ferramentas::lerLinha(p, a.arquivo, *linha, std::cerr)) return codigoIlegivel;
    if (!verificar(a.arquivo, *linha)) return codigoInconsistente;
    if (a.postos) {
        balancear::PedidoTipo2 t;
        t.arquivo = a.arquivo;
        t.postos = *a.postos;
        t.tempo = a.tempo;
        t.tentativas = a.tentativas;
        t.nucleos = a.nucleos;
        t.limite = a.limite;
        t.memoria = a.memoria;
        t.exato = a.exato;
        t.progresso = a.progresso;
        t.saidas = a.saidas;
        return balancear::executarTipo2(p, t, *linha);
    }

    ParametrosBalanceamento par =
        balancear::parametrosFerramenta(p, *a.volume, a.tempo, a.tentativas);

    PedidoResolucao pedido;
    pedido.nucleos = a.nucleos.value_or(0);
    pedido.cortar = true;
    pedido.exato = a.exato;
    if (a.limite) pedido.limiteSegundos = *a.limite;
    pedido.ajustes.memoriaMiB = a.memoria.value_or(0);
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
