// korventa-linha: lines as CSV for people and spreadsheets, their verification and their
// precedence diagram.
//
//   korventa-linha exportar LINHA.LIN SAIDA.csv
//   korventa-linha importar [--consistente] ENTRADA.csv LINHA.LIN
//   korventa-linha verificar LINHA.LIN
//   korventa-linha grafo LINHA.LIN SAIDA.svg|png|pdf [--volume V [--tempo T] [--tentativas N]]
//
// exportar writes the line as CSV (see tools/linha/csv_linha.hpp for the columns); importar
// reads such a CSV and writes the .LIN, or refuses it with the row and column of the
// first thing the line format cannot hold, writing nothing (with --consistente also a line
// that the verification does not pass); verificar runs the line editor's verification on a
// file; grafo draws the line's precedence diagram, with --volume coloured by the stations
// of its balancing (of a line the verification passes, as korventa-balancear balances it;
// see tools/linha/grafo.hpp).
//
// A file is written through a temporary file renamed over it, so a failure never leaves
// half a file (through a symbolic link into the file it names; a device or a FIFO such as
// /dev/stdout is written straight). Exit codes: 0 done (a line that is not consistent is
// only reported by importar), 1 a file refused, unreadable or not written, or a line found
// inconsistent by verificar or by the balancing of grafo, 2 a usage error.
#include "balancear/parametros.hpp"
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "linha/comando_grafo.hpp"
#include "linha/csv_linha.hpp"
#include "linha/edicao_linha.hpp"
#include "linha/formato_linha.hpp"
#include "linha/verificacao_linha.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <array>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace korventa;

constexpr int codigoFalha = 1;
constexpr int codigoUso = 2;
// A CSV of 225 operations is some 20 KB; anything this large is not one.
constexpr std::size_t maximoCsv = 4 * 1024 * 1024;

const std::string textoUso = std::string("uso: korventa-linha exportar LINHA.LIN SAIDA.csv\n"
                                         "     korventa-linha importar [--consistente] "
                                         "ENTRADA.csv LINHA.LIN\n"
                                         "     korventa-linha verificar LINHA.LIN\n") +
                             grafo::usoGrafo;

int uso(const std::string& detalhe = {}) {
    if (!detalhe.empty()) std::cerr << "korventa-linha: " << detalhe << "\n";
    std::cerr << textoUso;
    return codigoUso;
}

constexpr std::array<const char*, 9> nomesItens = {"",           "descricao", "codigoCargo",
                                                   "classe",     "zona",      "zonaAlternativa",
                                                   "referencia", "tempo",     "precedencias"};

// The verification as the editor finds the line once its pages have been read. The
// answer, with `texto` describing it; true when consistent.
bool verificar(LinhaMontagem& linha, std::string& texto) {
    auto v = std::make_unique<TabelaValidade>();
    preencherValidadeLida(*v, linha);
    const ResultadoVerificacao r = analisarLinha(linha, *v);
    texto = r.texto;
    if (r.achado == Achado::itemInconsistente) {
        texto += " - operacao " + std::to_string(r.operacao) + ", " +
                 nomesItens[static_cast<std::size_t>(r.item)];
    }
    return r.achado == Achado::nenhum;
}

int exportar(plataforma::Plataforma& p, const std::string& lin, const std::string& csv) {
    auto linha = std::make_unique<LinhaMontagem>();
    if (!ferramentas::lerLinha(p, lin, *linha, std::cerr)) return codigoFalha;
    const std::string texto =
        exportarLinhaCsv(linha->cabecalho, linha->operacoes, linha->numOperacoes);
    if (!ferramentas::gravarArquivo(p, csv, texto, std::cerr)) return codigoFalha;
    return 0;
}

int importar(plataforma::Plataforma& p, const std::string& csv, const std::string& lin,
             bool exigirConsistencia) {
    std::string texto;
    if (!ferramentas::lerArquivo(p, csv, maximoCsv + 1, texto, std::cerr)) return codigoFalha;
    if (texto.size() > maximoCsv) {
        std::cerr << csv << ": grande demais para uma linha de 225 operacoes\n";
        return codigoFalha;
    }
    auto linha = std::make_unique<LinhaMontagem>();
    const ResultadoImportacao r = importarLinhaCsv(texto, *linha);
    if (!r.aceito) {
        std::cerr << csv << ": " << descreverErroImportacao(r.erro) << "\n";
        std::cerr << lin << ": nada foi gravado\n";
        return codigoFalha;
    }
    // The image first: the verification may shorten numOperacoes as the editor's does.
    const std::vector<std::uint8_t> imagem = imagemGravacao(*linha);
    std::string achado;
    const bool consistente = linha->numOperacoes > 0 && verificar(*linha, achado);
    if (linha->numOperacoes == 0) achado = "a linha nao tem operacoes";
    // A date the editor refuses is as much a fault to correct as an inconsistent line; it
    // is named where it stands in the CSV.
    const bool dataValida = r.avisoData.motivo.empty();
    const std::string data = dataValida ? "" : descreverErroImportacao(r.avisoData);
    if ((!consistente || !dataValida) && exigirConsistencia) {
        std::cerr << csv << ": " << (dataValida ? achado : data) << "\n"
                  << lin << ": nada foi gravado\n";
        return codigoFalha;
    }
    if (!ferramentas::gravarArquivo(p, lin, imagem, std::cerr)) return codigoFalha;
    if (!dataValida) std::cerr << csv << ": aviso: " << data << "\n";
    if (!consistente) std::cerr << lin << ": aviso: " << achado << "\n";
    return 0;
}

int verificarArquivo(plataforma::Plataforma& p, const std::string& lin) {
    auto linha = std::make_unique<LinhaMontagem>();
    if (!ferramentas::lerLinha(p, lin, *linha, std::cerr)) return codigoFalha;
    if (linha->numOperacoes == 0) {
        std::cout << lin << ": a linha nao tem operacoes\n";
        return codigoFalha;
    }
    std::string achado;
    const bool consistente = verificar(*linha, achado);
    std::cout << lin << ": " << achado << "\n";
    return consistente ? 0 : codigoFalha;
}

int desenharGrafo(plataforma::Plataforma& p, const std::vector<std::string>& a) {
    grafo::ArgumentosGrafo g;
    if (const std::string erro = grafo::lerArgumentosGrafo(a, g); !erro.empty()) return uso(erro);
    auto linha = std::make_unique<LinhaMontagem>();
    if (!ferramentas::lerLinha(p, g.linha, *linha, std::cerr)) return codigoFalha;
    grafo::OpcoesGrafo opcoes;
    opcoes.nomeLinha = balancear::nomeDaLinha(g.linha);
    if (g.volume) {
        std::string achado = "a linha nao tem operacoes";
        std::string erro;
        if (linha->numOperacoes == 0 || !verificar(*linha, achado)) {
            std::cerr << g.linha << ": " << achado << "\n" << g.saida << ": nada foi gravado\n";
            return codigoFalha;
        }
        if (!grafo::postosDoBalanceamento(p, g, *linha, opcoes.postos.emplace(), erro)) {
            std::cerr << g.linha << ": " << erro << "\n" << g.saida << ": nada foi gravado\n";
            return codigoFalha;
        }
    }
    return grafo::gravarGrafo(p, g, *linha, opcoes, std::cerr) ? 0 : codigoFalha;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (const auto r = ferramentas::responderAjuda(a, "korventa-linha", textoUso)) return *r;
    plataforma::PlataformaMemoria p;
    if (!a.empty() && a[0] == "grafo") return desenharGrafo(p, {a.begin() + 1, a.end()});
    if (a.size() == 3 && a[0] == "exportar") return exportar(p, a[1], a[2]);
    if (a.size() == 3 && a[0] == "importar") return importar(p, a[1], a[2], false);
    if (a.size() == 4 && a[0] == "importar" && a[1] == "--consistente") {
        return importar(p, a[2], a[3], true);
    }
    if (a.size() == 2 && a[0] == "verificar") return verificarArquivo(p, a[1]);
    if (a.empty()) return uso();
    return uso("comando ou argumentos invalidos");
}
