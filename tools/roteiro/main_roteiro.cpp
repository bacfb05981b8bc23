// korventa-roteiro: the program over the headless platform, driven by a key script.
//
//   korventa-roteiro [--dir DIR] [--date DD/MM/YYYY] [--reiniciar] [--contar] SCRIPT
//
// Runs the program in DIR (the current directory by default) on the date given (15/03/1995
// by default) and prints the snapshots of the script on standard output, nothing else.
// Exits with the program's exit code, 124 when the script ran out of keys, 2 for a bad
// command line or script. With --reiniciar a program that ends with exit code 0 while keys
// are left is started again on them, on the same clock and files, as a user starts it
// again; with --contar the keys the program read and its starts go to standard error at
// the end ("teclas lidas: N de M, inicios: K"), with the screens painted ("telas: 1 3 6")
// and the report templates laid out ("modelos: 2 4").
#include "app/programa.hpp"
#include "comum/ajuda.hpp"
#include "plataforma/memoria/memoria.hpp"
#include "plataforma/memoria/roteiro.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using korventa::plataforma::Data;

constexpr int codigoUso = 2;

constexpr const char* textoUso =
    "uso: korventa-roteiro [--dir DIR] [--date DD/MM/AAAA] [--reiniciar] [--contar] ROTEIRO\n"
    "     o programa no diretorio DIR (o atual), na data dada (15/03/1995), com as teclas\n"
    "     do ROTEIRO; as fotos da tela na saida padrao. --reiniciar inicia o programa de\n"
    "     novo com as teclas que sobram; --contar diz as teclas lidas no fim.\n";

int uso(const char* mensagem, const std::string& detalhe = {}) {
    std::fprintf(stderr, "korventa-roteiro: %s%s\n%s", mensagem, detalhe.c_str(), textoUso);
    return codigoUso;
}

bool bissexto(int a) {
    return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0;
}

// DD/MM/YYYY (one or two digits for the day and the month), a date of the calendar.
bool lerData(const std::string& s, Data& d) {
    int dia = 0, mes = 0, ano = 0;
    char barra1 = 0, barra2 = 0, resto = 0;
    if (std::sscanf(s.c_str(), "%2d%c%2d%c%4d%c", &dia, &barra1, &mes, &barra2, &ano, &resto) !=
            5 ||
        barra1 != '/' || barra2 != '/') {
        return false;
    }
    static constexpr int dias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (ano < 1 || mes < 1 || mes > 12 || dia < 1) return false;
    const int maximo = dias[mes - 1] + (mes == 2 && bissexto(ano) ? 1 : 0);
    if (dia > maximo) return false;
    d = Data{dia, mes, ano};
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto r = korventa::ferramentas::responderAjuda({argv + 1, argv + argc},
                                                             "korventa-roteiro", textoUso)) {
        return *r;
    }
    std::string diretorio;
    std::string arquivoRoteiro;
    Data data{15, 3, 1995};
    bool reiniciar = false;
    bool contar = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--reiniciar" || a == "--contar") {
            (a == "--reiniciar" ? reiniciar : contar) = true;
        } else if (a == "--dir" || a == "--date") {
            if (i + 1 >= argc) return uso("missing value after ", a);
            const std::string v = argv[++i];
            if (a == "--dir") {
                diretorio = v;
            } else if (!lerData(v, data)) {
                return uso("bad date (DD/MM/YYYY expected): ", v);
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return uso("unknown option ", a);
        } else if (arquivoRoteiro.empty()) {
            arquivoRoteiro = a;
        } else {
            return uso("only one script");
        }
    }
    if (arquivoRoteiro.empty()) return uso("no script given");

    // The script is read before changing directory: its path is the caller's.
    std::ifstream entrada(arquivoRoteiro, std::ios::binary);
    if (!entrada) {
        std::fprintf(stderr, "korventa-roteiro: cannot read %s: %s\n", arquivoRoteiro.c_str(),
                     std::strerror(errno));
        return codigoUso;
    }
    std::ostringstream texto;
    texto << entrada.rdbuf();
    const korventa::plataforma::Roteiro roteiro = korventa::plataforma::lerRoteiro(texto.str());
    if (!roteiro.valido) {
        std::fprintf(stderr, "%s:%d: %s\n", arquivoRoteiro.c_str(), roteiro.linhaErro,
                     roteiro.erro.c_str());
        return codigoUso;
    }
    if (!diretorio.empty() && ::chdir(diretorio.c_str()) != 0) {
        std::fprintf(stderr, "korventa-roteiro: cannot enter %s: %s\n", diretorio.c_str(),
                     std::strerror(errno));
        return codigoUso;
    }

    korventa::plataforma::PlataformaMemoria p;
    p.definirData(data);
    korventa::plataforma::aplicarRoteiro(roteiro, p);
    int codigo = 0;
    int inicios = 0;
    // Started again only after a run that read keys: a program that ends on a key it never
    // reads (the window unit's error screen) would otherwise start for ever.
    std::size_t antes = 0;
    do {
        antes = p.teclasPendentes();
        codigo = korventa::plataforma::executarRoteiro(p, [&] { korventa::executarPrograma(p); });
        ++inicios;
    } while (reiniciar && codigo == 0 && !p.fimExecucao().roteiroEsgotado &&
             p.teclasPendentes() > 0 && p.teclasPendentes() < antes);

    std::fwrite(p.fotos().data(), 1, p.fotos().size(), stdout);
    std::fflush(stdout);
    if (p.fimExecucao().erroExecucao) std::fprintf(stderr, "Runtime error %d\n", codigo);
    if (contar) {
        std::size_t teclas = 0;
        for (const korventa::plataforma::PassoRoteiro& passo : roteiro.passos) {
            teclas += passo.acao == korventa::plataforma::AcaoRoteiro::tecla ||
                      passo.acao == korventa::plataforma::AcaoRoteiro::caractere;
        }
        std::fprintf(stderr, "teclas lidas: %zu de %zu, inicios: %d\n",
                     teclas - std::min(teclas, p.teclasPendentes()), teclas, inicios);
        // What the run reached: the screens painted and the report templates laid out.
        const auto listar = [](const char* titulo, const std::map<int, std::uint64_t>& m) {
            std::fprintf(stderr, "%s:", titulo);
            for (const auto& [numero, vezes] : m) std::fprintf(stderr, " %d", numero);
            std::fprintf(stderr, "\n");
        };
        listar("telas", p.telasMostradas());
        listar("modelos", p.modelosUsados());
    }
    return codigo;
}
