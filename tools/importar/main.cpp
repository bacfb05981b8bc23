// korventa-importar: a published balancing instance as a .LIN line.
//
//   korventa-importar ENTRADA [SAIDA.LIN]
//
// ENTRADA is a precedence graph of Scholl's collection (.IN2) or an instance of the 2013
// data sets (.alb); the format is told by the content. Without SAIDA the line is written
// in the current directory under the input's name cut to a line name (8 characters of
// A-Z, 0-9, '_' and '-') with ".LIN". Arcs implied by others are dropped and named on
// standard error; a graph the line format cannot hold is refused and nothing is written.
// A file is written through a temporary file renamed over it.
//
// Exit codes: 0 written; 1 the input refused; 2 wrong arguments; 3 the line cannot be
// written; 4 the input cannot be read.
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "importar/importacao.hpp"
#include "linha/formato_linha.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace korventa;

constexpr int codigoRecusada = 1;
constexpr int codigoUso = 2;
constexpr int codigoNaoGravada = 3;
constexpr int codigoIlegivel = 4;
// The largest graph a line holds is some 20 KB of text, notes included; anything this
// large is not one.
constexpr std::size_t maximoEntrada = 4 * 1024 * 1024;

constexpr const char* textoUso = "uso: korventa-importar ENTRADA [SAIDA.LIN]\n"
                                 "     ENTRADA: grafo de precedencias .IN2 ou instancia .alb\n";

int uso(const std::string& detalhe) {
    std::cerr << "korventa-importar: " << detalhe << "\n" << textoUso;
    return codigoUso;
}

std::string nomeArquivo(const std::string& caminho) {
    const std::size_t barra = caminho.find_last_of('/');
    return barra == std::string::npos ? caminho : caminho.substr(barra + 1);
}

int importar(plataforma::Plataforma& p, const std::string& entrada, std::string saida) {
    if (saida.empty()) {
        const std::string nome = importacao::nomeLinhaDe(entrada);
        if (nome.empty()) {
            return uso(entrada + ": o nome nao da um nome de linha; indique SAIDA.LIN");
        }
        saida = nome + ".LIN";
        // Names of one data set may all cut to the same line name: say so.
        std::string base = nomeArquivo(entrada);
        base = base.substr(0, base.rfind('.'));
        for (char& c : base) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if (base != nome) {
            std::cerr << entrada << ": aviso: o nome da linha fica " << nome
                      << " (8 caracteres de A-Z, 0-9, _ e -); indique SAIDA.LIN para outro\n";
        }
    }
    std::string texto;
    if (!ferramentas::lerArquivo(p, entrada, maximoEntrada + 1, texto, std::cerr)) {
        return codigoIlegivel;
    }
    if (texto.size() > maximoEntrada) {
        std::cerr << entrada << ": grande demais para uma instancia de 225 tarefas\n";
        return codigoRecusada;
    }

    const importacao::Instancia inst = importacao::lerInstancia(texto);
    for (const std::string& a : inst.avisos) std::cerr << entrada << ": aviso: " << a << "\n";
    auto linha = std::make_unique<LinhaMontagem>();
    const importacao::ResultadoMontagem r =
        importacao::montarLinha(inst, nomeArquivo(entrada), *linha);
    if (!r.aceita) {
        std::cerr << entrada << ": " << r.erro << "\n" << saida << ": nada foi gravado\n";
        return codigoRecusada;
    }
    for (const importacao::Arco& a : r.repetidos) {
        std::cerr << entrada << ": precedencia " << a.antes << "," << a.depois
                  << " repetida, mantida uma vez\n";
    }
    for (const importacao::ArcoImplicito& a : r.implicitos) {
        std::cerr << entrada << ": precedencia " << a.arco.antes << "," << a.arco.depois
                  << " retirada: implicita por " << a.intermediaria << "," << a.arco.depois << " ("
                  << a.arco.antes << " vem antes de " << a.intermediaria << ")\n";
    }

    const std::vector<std::uint8_t> imagem =
        imagemLinha(linha->cabecalho, linha->operacoes, linha->numOperacoes);
    if (!ferramentas::gravarArquivo(p, saida, imagem, std::cerr)) return codigoNaoGravada;
    int precedencias = 0;
    for (int i = 1; i <= linha->numOperacoes; ++i)
        precedencias += linha->operacoes[i].numPrecedencias;
    std::cout << saida << ": " << static_cast<int>(linha->numOperacoes) << " operacoes, "
              << precedencias << " precedencias";
    if (inst.tempoCiclo > 0) std::cout << "; tempo de ciclo da instancia " << inst.tempoCiclo;
    std::cout << "\n";
    const std::string nome = nomeArquivo(saida);
    const std::size_t ponto = nome.rfind('.');
    if ((ponto == std::string::npos ? nome.size() : ponto) > 8) {
        std::cerr << saida << ": aviso: o programa so lista linhas de nome com ate 8 caracteres\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (const auto r = ferramentas::responderAjuda(a, "korventa-importar", textoUso)) return *r;
    for (const std::string& s : a) {
        if (s.size() > 1 && s[0] == '-') return uso("opcao desconhecida " + s);
    }
    plataforma::PlataformaMemoria p;
    if (a.size() == 1) return importar(p, a[0], {});
    if (a.size() == 2) return importar(p, a[0], a[1]);
    return uso(a.empty() ? "falta o arquivo de entrada" : "argumentos demais");
}
