// lkd: screen and report template libraries from readable sources and back.
//
//   lkd compile   [--modelos] DIR LIBRARY
//   lkd decompile [--modelos] [--janela N:ROW:COLUMN]... LIBRARY DIR
//   lkd show      [--modelos] [--janela N:ROW:COLUMN] [--cores] [--atributos] LIBRARY N
//
// Exit codes: 0 done, 1 an error in the sources or the library, 2 a usage error.
#include "biblioteca.hpp"
#include "comum/ajuda.hpp"
#include "comum/arquivos.hpp"
#include "fonte.hpp"
#include "mostrar.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace korventa::lkd;

namespace {

constexpr int ok = 0;
constexpr int falha = 1;
constexpr int uso = 2;

constexpr const char* textoUso =
    "uso: lkd compile   [--modelos] DIR BIBLIOTECA\n"
    "     lkd decompile [--modelos] [--janela N:LINHA:COLUNA]... BIBLIOTECA DIR\n"
    "     lkd show      [--modelos] [--janela N:LINHA:COLUNA] [--cores] [--atributos] BIBLIOTECA "
    "N\n"
    "Bibliotecas de telas (TELAS.LKD); com --modelos, de modelos de relatorio (RELATOR.LKD).\n";

struct Argumentos {
    std::string comando;
    Especie especie = Especie::tela;
    std::vector<Canto> cantos;
    bool cores = false;
    bool atributos = false;
    std::vector<std::string> posicionais;
};

int erroUso(const std::string& texto) {
    std::cerr << "lkd: " << texto << "\n" << textoUso;
    return uso;
}

bool lerNumero(const std::string& s, int& n) {
    if (s.empty() || s.size() > 4) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

bool lerCanto(const std::string& s, Canto& c) {
    const auto a = s.find(':'), b = s.find(':', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) return false;
    return lerNumero(s.substr(0, a), c.numero) && lerNumero(s.substr(a + 1, b - a - 1), c.topo) &&
           lerNumero(s.substr(b + 1), c.esquerda) && c.numero >= 1 && c.topo >= 1 &&
           c.topo <= linhasTela && c.esquerda >= 1 && c.esquerda <= colunasTela;
}

int lerArgumentos(int argc, char** argv, Argumentos& a) {
    if (argc < 2) return erroUso("no command");
    a.comando = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--modelos") {
            a.especie = Especie::modelo;
        } else if (s == "--cores") {
            a.cores = true;
        } else if (s == "--atributos") {
            a.atributos = true;
        } else if (s == "--janela") {
            Canto c;
            if (i + 1 >= argc || !lerCanto(argv[i + 1], c)) {
                return erroUso("--janela takes N:ROW:COLUMN, a corner on the 80 x 25 display");
            }
            a.cantos.push_back(c);
            ++i;
        } else if (s.size() > 1 && s[0] == '-') {
            return erroUso("unknown option " + s);
        } else {
            a.posicionais.push_back(s);
        }
    }
    if (a.comando != "compile" && a.comando != "decompile" && a.comando != "show") {
        return erroUso("unknown command " + a.comando);
    }
    if (a.posicionais.size() != 2) return erroUso(a.comando + " takes two arguments");
    if (a.comando != "show" && (a.cores || a.atributos)) {
        return erroUso("--cores and --atributos belong to show");
    }
    if (a.comando == "compile" && !a.cantos.empty()) {
        return erroUso("compile takes window corners from the sources ('janela')");
    }
    if (a.especie == Especie::modelo && !a.cantos.empty()) {
        return erroUso("templates have no windows");
    }
    return ok;
}

int relatar(const Diagnosticos& d) {
    for (const Diagnostico& x : d.itens()) std::cerr << formatar(x) << "\n";
    return d.temErros() ? falha : ok;
}

// Sources and libraries go through the platform, as every tool's files do: an input must
// be an ordinary file; an output is written as one new version (through a link into the
// file it names), so that a failed write leaves the old file as it was.
constexpr std::size_t maximoArquivo = 64u << 20;

bool lerArquivo(const fs::path& caminho, std::string& conteudo) {
    korventa::plataforma::PlataformaMemoria p;
    const korventa::plataforma::LeituraArquivo l =
        p.lerArquivoInteiro(caminho.string(), maximoArquivo);
    if (!l.aberto() || l.erroLeitura != 0) return false;
    conteudo.assign(l.bytes.begin(), l.bytes.end());
    return true;
}

bool gravarArquivo(const fs::path& caminho, const std::string& conteudo) {
    korventa::plataforma::PlataformaMemoria p;
    const auto* b = reinterpret_cast<const std::uint8_t*>(conteudo.data());
    return p.gravarArquivoInteiro(caminho.string(),
                                  std::span<const std::uint8_t>(b, conteudo.size())) == 0;
}

std::vector<fs::path> listarFontes(const fs::path& dir, Especie especie) {
    std::vector<fs::path> arquivos;
    std::error_code e;
    for (fs::directory_iterator i(dir, e), fim; !e && i != fim; i.increment(e)) {
        const fs::path& p = i->path();
        if (i->is_regular_file(e) && p.extension() == extensao(especie)) arquivos.push_back(p);
    }
    std::sort(arquivos.begin(), arquivos.end());
    return arquivos;
}

int compilar(const Argumentos& a) {
    const fs::path dir = a.posicionais[0], saida = a.posicionais[1];
    Diagnosticos diag;
    std::error_code e;
    if (!fs::is_directory(dir, e)) {
        diag.erro(dir.string(), 0, "not a directory");
        return relatar(diag);
    }
    const std::vector<fs::path> arquivos = listarFontes(dir, a.especie);

    std::vector<Fonte> fontes;
    bool lidas = true;
    for (const fs::path& p : arquivos) {
        Fonte f = fonteVazia(a.especie);
        f.origem = p.string();
        if (!lerNomeArquivo(p.filename().string(), a.especie, f.numero, f.nome)) {
            diag.erro(f.origem, 0,
                      "name a source NN-name" + std::string(extensao(a.especie)) +
                          ": its number, then letters, digits, '-' and '_'");
            lidas = false;
            continue;
        }
        std::string texto;
        if (!lerArquivo(p, texto)) {
            diag.erro(f.origem, 0, "cannot be read");
            lidas = false;
            continue;
        }
        if (!lerFonte(texto, f, diag)) {
            lidas = false;
            continue;
        }
        fontes.push_back(std::move(f));
    }
    if (!lidas) {
        // Report what else is wrong, but build nothing.
        for (const Fonte& f : fontes) validarFonte(f, diag);
        return relatar(diag);
    }
    std::vector<std::uint8_t> bytes;
    if (!compilarBiblioteca(a.especie, std::move(fontes), dir.string(), bytes, diag)) {
        return relatar(diag);
    }
    if (!gravarArquivo(saida, std::string(bytes.begin(), bytes.end()))) {
        diag.erro(saida.string(), 0, "cannot be written");
    }
    return relatar(diag);
}

bool lerBiblioteca(const fs::path& p, std::vector<std::uint8_t>& bytes, Diagnosticos& diag) {
    std::string s;
    if (!lerArquivo(p, s)) {
        diag.erro(p.string(), 0, "cannot be read");
        return false;
    }
    bytes.assign(s.begin(), s.end());
    return true;
}

int decompilar(const Argumentos& a) {
    const fs::path biblioteca = a.posicionais[0], dir = a.posicionais[1];
    Diagnosticos diag;
    std::vector<std::uint8_t> bytes;
    if (!lerBiblioteca(biblioteca, bytes, diag)) return relatar(diag);
    std::vector<Fonte> fontes;
    if (!decompilarBiblioteca(a.especie, bytes, biblioteca.filename().string(), a.cantos, fontes,
                              diag)) {
        return relatar(diag);
    }
    std::error_code e;
    fs::create_directories(dir, e);
    if (!fs::is_directory(dir, e)) {
        diag.erro(dir.string(), 0, "cannot be created");
        return relatar(diag);
    }
    // A source of the same number under another name would make two of one number.
    std::map<int, std::string> novos;
    for (const Fonte& f : fontes) {
        if (!f.preenchimento) novos[f.numero] = nomeArquivo(f);
    }
    bool conflito = false;
    for (const fs::path& p : listarFontes(dir, a.especie)) {
        int numero = 0;
        std::string nome;
        const std::string arquivo = p.filename().string();
        if (!lerNomeArquivo(arquivo, a.especie, numero, nome)) continue;
        const auto novo = novos.find(numero);
        if (novo != novos.end() && novo->second != arquivo) {
            diag.erro(p.string(), 0,
                      "is number " + std::to_string(numero) + " too; " + novo->second +
                          " would be another: remove it or decompile elsewhere");
            conflito = true;
        }
    }
    if (conflito) return relatar(diag);
    // The sources replace the old ones together, once every one is written: a full disk
    // leaves the directory as it was.
    korventa::plataforma::PlataformaMemoria plataforma;
    korventa::ferramentas::GravacaoConjunta conjunto(plataforma);
    std::ostringstream motivo; // the tools' own words; lkd says it in its own
    std::vector<std::string> caminhos;
    for (const Fonte& f : fontes) {
        if (f.preenchimento) continue;
        caminhos.push_back((dir / nomeArquivo(f)).string());
        if (!conjunto.acrescentar(caminhos.back(), escreverFonte(f), motivo)) {
            diag.erro(caminhos.back(), 0, "cannot be written; no source was written");
            return relatar(diag);
        }
    }
    if (!conjunto.colocar(motivo)) {
        const std::size_t k = conjunto.colocados();
        std::string quais = "cannot be written; ";
        quais += k == 0 ? std::string("no source was written")
                        : "written: " + caminhos.front() + (k > 1 ? " to " + caminhos[k - 1] : "");
        if (k + 1 < caminhos.size()) quais += "; not written: the rest, to " + caminhos.back();
        diag.erro(caminhos[k], 0, quais);
    }
    return relatar(diag);
}

int mostrar(const Argumentos& a) {
    const fs::path biblioteca = a.posicionais[0];
    int n = 0;
    if (!lerNumero(a.posicionais[1], n) || n < 1) return erroUso("N is a number from 1");
    Diagnosticos diag;
    std::vector<std::uint8_t> bytes;
    if (!lerBiblioteca(biblioteca, bytes, diag)) return relatar(diag);
    const std::string nome = biblioteca.filename().string();
    std::vector<Fonte> fontes;
    Diagnosticos todos;
    decompilarBiblioteca(a.especie, bytes, nome, a.cantos, fontes, todos);
    const auto f =
        std::find_if(fontes.begin(), fontes.end(), [&](const Fonte& x) { return x.numero == n; });
    // Only what concerns the library as a whole and entry n.
    for (const Diagnostico& d : todos.itens()) {
        if (d.origem == nome || (f != fontes.end() && d.origem == f->origem)) {
            (d.aviso ? diag.aviso(d.origem, d.linha, d.texto)
                     : diag.erro(d.origem, d.linha, d.texto));
        }
    }
    Vista vista;
    OpcoesVista opcoes;
    opcoes.cores = a.cores;
    opcoes.atributos = a.atributos;
    std::string cabecalho;
    if (a.especie == Especie::tela) {
        const int topo = f != fontes.end() ? f->topo : 0,
                  esquerda = f != fontes.end() ? f->esquerda : 0;
        std::string erro;
        if (!pintarTela(bytes, n, topo, esquerda, korventa::TabelaCores{}, vista, erro)) {
            diag.erro(nome, 0, "screen " + std::to_string(n) + ": " + erro);
            relatar(diag);
            return falha;
        }
        cabecalho = "screen " + std::to_string(n);
        if (topo != 0) {
            cabecalho += " in a window at row " + std::to_string(topo) + ", column " +
                         std::to_string(esquerda);
        }
        opcoes.colunas = colunasTela;
        opcoes.linhas = linhasTela;
    } else {
        int largura = 0;
        if (!pintarModelo(bytes, n, vista, largura)) {
            diag.erro(nome, 0, "there is no template " + std::to_string(n));
            relatar(diag);
            return falha;
        }
        cabecalho = "template " + std::to_string(n) + ", width " + std::to_string(largura);
        // The page as far as anything reaches: the width, the fields, the last line used.
        opcoes.colunas = std::clamp(largura, 1, colunasModelo);
        opcoes.linhas = 1;
        for (int l = 1; l <= linhasModelo; ++l) {
            for (int c = 1; c <= colunasModelo; ++c) {
                const auto& cel = vista.em(c, l);
                if (cel.caractere != ' ' || cel.atributo != atributoNormal) {
                    opcoes.linhas = std::max(opcoes.linhas, l);
                    opcoes.colunas = std::max(opcoes.colunas, c);
                }
            }
        }
        for (const Campo& c : vista.campos) {
            opcoes.linhas = std::clamp(c.linha, opcoes.linhas, linhasModelo);
            opcoes.colunas =
                std::clamp(c.coluna + c.comprimento - 1, opcoes.colunas, colunasModelo);
        }
    }
    std::cout << cabecalho << "\n" << textoVista(vista, opcoes);
    relatar(diag);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (const auto r =
            korventa::ferramentas::responderAjuda({argv + 1, argv + argc}, "lkd", textoUso)) {
        return *r;
    }
    Argumentos a;
    if (const int r = lerArgumentos(argc, argv, a); r != ok) return r;
    if (a.comando == "compile") return compilar(a);
    if (a.comando == "decompile") return decompilar(a);
    return mostrar(a);
}
