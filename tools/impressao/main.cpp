// korventa-impressao: the printer's byte stream (the LPT1 file the program writes) drawn
// as the printer would put it on paper.
//
//   korventa-impressao ENTRADA (--pdf SAIDA.pdf | --png PREFIXO)
//
// Every sheet becomes a page of SAIDA.pdf, or a file PREFIXO-001.png, PREFIXO-002.png...
// at 360 dots per inch. What the printer would not take (an unknown or truncated command,
// a byte it has no letter for, marks beyond the end of the line) is said on standard
// error with its offset in the stream, and the rest is drawn. A file is written through a
// temporary file renamed over it; the PNG pages are put in place together, once every one
// is written, so a failure leaves the old pages as they were.
//
// Exit codes: 0 drawn; 1 drawn, but the stream has faults (or nothing to draw); 2 wrong
// arguments; 3 an output cannot be written; 4 the input cannot be read.
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "impressao/desenho.hpp"
#include "impressao/destinos.hpp"
#include "impressao/fluxo.hpp"
#include "impressao/interpretador.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace korventa;

using impressao::codigoComFalhas;
using impressao::codigoIlegivel;
using impressao::codigoNaoGravada;
using impressao::codigoUso;

constexpr const char* textoUsoDesenho =
    "uso: korventa-impressao ENTRADA (--pdf SAIDA.pdf | --png PREFIXO)\n"
    "     ENTRADA: o fluxo de bytes da impressora (o arquivo LPT1)\n"
    "     --pdf SAIDA.pdf  todas as folhas num PDF, uma pagina por folha\n"
    "     --png PREFIXO    uma imagem por folha: PREFIXO-001.png, PREFIXO-002.png...\n";
const std::string textoUso = std::string(textoUsoDesenho) + impressao::usoDestinos;

int uso(const std::string& detalhe) {
    std::cerr << "korventa-impressao: " << detalhe << "\n" << textoUso;
    return codigoUso;
}

std::string nomePng(const std::string& prefixo, std::size_t numero, std::size_t total) {
    std::string n = std::to_string(numero);
    const std::size_t digitos = std::max<std::size_t>(3, std::to_string(total).size());
    return prefixo + "-" + std::string(digitos - n.size(), '0') + n + ".png";
}

int desenhar(const std::string& entrada, bool pdf, const std::string& saida) {
    std::string bytes;
    if (!impressao::lerFluxo(entrada, bytes)) return codigoIlegivel;
    const impressao::Impressao imp = impressao::interpretar(impressao::comoBytes(bytes));
    const bool comFalhas = impressao::dizerDiagnosticos(entrada, imp);
    if (imp.paginas.empty()) {
        std::cerr << entrada << ": nada impresso, nenhuma folha a desenhar\n";
        return codigoComFalhas;
    }

    plataforma::PlataformaMemoria sistemaArquivos;
    std::string erro;
    std::string arquivo;
    if (pdf) {
        if (!impressao::pdfDaImpressao(imp, arquivo, erro)) {
            std::cerr << saida << ": " << erro << "\n";
            return codigoNaoGravada;
        }
        if (!ferramentas::gravarArquivo(sistemaArquivos, saida, arquivo, std::cerr))
            return codigoNaoGravada;
        std::cout << saida << ": " << imp.paginas.size()
                  << (imp.paginas.size() == 1 ? " pagina\n" : " paginas\n");
    } else {
        // The pages replace the old ones only once every one is drawn and written.
        ferramentas::GravacaoConjunta paginas(sistemaArquivos);
        std::vector<std::string> nomes;
        for (std::size_t p = 0; p < imp.paginas.size(); ++p) {
            nomes.push_back(nomePng(saida, p + 1, imp.paginas.size()));
            if (!impressao::pngDaPagina(imp.paginas[p], arquivo, erro)) {
                std::cerr << nomes.back() << ": " << erro << "\n"
                          << saida << ": nada foi gravado\n";
                return codigoNaoGravada;
            }
            if (!paginas.acrescentar(nomes.back(), arquivo, std::cerr)) {
                std::cerr << saida << ": nada foi gravado\n";
                return codigoNaoGravada;
            }
        }
        if (!paginas.colocar(std::cerr)) return codigoNaoGravada;
        for (const std::string& nome : nomes) std::cout << nome << "\n";
    }
    return comFalhas ? codigoComFalhas : 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (const auto r = ferramentas::responderAjuda(a, "korventa-impressao", textoUso)) return *r;
    if (const auto r = impressao::executarDestino(a)) return *r;
    std::string entrada;
    std::string saida;
    int formatos = 0;
    bool pdf = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == "--pdf" || a[i] == "--png") {
            if (i + 1 >= a.size()) return uso("falta o arquivo de saida depois de " + a[i]);
            ++formatos;
            pdf = a[i] == "--pdf";
            saida = a[++i];
        } else if (a[i].size() > 1 && a[i][0] == '-') {
            return uso("opcao desconhecida " + a[i]);
        } else if (entrada.empty()) {
            entrada = a[i];
        } else {
            return uso("argumentos demais");
        }
    }
    if (entrada.empty()) return uso("falta o arquivo de entrada");
    if (formatos == 0) return uso("falta --pdf SAIDA.pdf ou --png PREFIXO");
    if (formatos > 1) return uso("so um de --pdf e --png");
    if (saida.empty()) return uso("o nome de saida esta vazio");
    const int codigo = desenhar(entrada, pdf, saida);
    impressao::liberarFontes();
    return codigo;
}
