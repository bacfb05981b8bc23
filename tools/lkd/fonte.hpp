// The readable source of one screen or report template, as lkd reads and writes it.
//
// A source describes what the text stream leaves in every cell of the picture: untouched,
// or written in plain or literal mode, in the text colour or highlighted, with which
// character. That is exactly what a library entry's text holds (the order of the writes
// and the moves between them aside), so a source compiles to one canonical byte stream
// and a library decompiles to one source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korventa::lkd {

// The two kinds of library: screens (TELAS.LKD) and report templates (RELATOR.LKD).
enum class Especie { tela, modelo };

inline constexpr int maxEntradas = 40; // screens or templates in a library
inline constexpr int maxCampos = 500;  // fields of one screen
// A template's fields are numbered by the rows of its page: the stations report reaches 501.
inline constexpr int maxCamposModelo = 1000;
inline constexpr int maxCamposJanela = 255;         // a window keeps its field count in a byte
inline constexpr std::size_t maxBytesTelas = 65280; // 510 records of 128 bytes
inline constexpr int colunasTela = 80;
inline constexpr int linhasTela = 25;
inline constexpr int colunasModelo = 132;
inline constexpr int linhasModelo = 64;
inline constexpr int linhasImpressas = 58; // the page printer prints lines 1 to 58
inline constexpr int maxLarguraCampoModelo = 80;

// The library's codes.
namespace codigo {
inline constexpr std::uint8_t mover = 0x9C;
inline constexpr std::uint8_t inicio = 0x9D;
inline constexpr std::uint8_t fimTexto = 0x9E;
inline constexpr std::uint8_t fimBiblioteca = 0x9F;
inline constexpr std::uint8_t literalDestaque = 0xFE;
inline constexpr std::uint8_t literalTexto = 0xFF;
inline constexpr std::uint8_t simples = 0x0A;
} // namespace codigo

// A byte that the text interpreter reads as a code wherever it stands.
constexpr bool reservado(std::uint8_t b) {
    return b == 0x0A || (b >= 0x9C && b <= 0x9F) || b == 0xFE || b == 0xFF;
}

enum class Modo : std::uint8_t { intocada, simples, literal };

// One cell as the text stream leaves it.
struct Celula {
    Modo modo = Modo::intocada;
    bool destaque = false;
    std::uint8_t caractere = ' ';
    friend bool operator==(const Celula&, const Celula&) = default;
};

// The cells of a picture, 1-based, column first. Screens use 25 x 80 (a window's picture
// is relative to its corner), templates 64 x 132.
class Quadro {
public:
    Quadro() = default;
    Quadro(int colunas, int linhas)
        : colunas_(colunas), linhas_(linhas), celulas_(static_cast<std::size_t>(colunas * linhas)) {
    }
    int colunas() const { return colunas_; }
    int linhas() const { return linhas_; }
    bool dentro(int coluna, int linha) const {
        return coluna >= 1 && coluna <= colunas_ && linha >= 1 && linha <= linhas_;
    }
    Celula& em(int coluna, int linha) { return celulas_[indice(coluna, linha)]; }
    const Celula& em(int coluna, int linha) const { return celulas_[indice(coluna, linha)]; }
    friend bool operator==(const Quadro&, const Quadro&) = default;

private:
    std::size_t indice(int coluna, int linha) const {
        return static_cast<std::size_t>((linha - 1) * colunas_ + (coluna - 1));
    }
    int colunas_ = 0;
    int linhas_ = 0;
    std::vector<Celula> celulas_;
};

struct Campo {
    std::uint8_t tipo = '$';
    int coluna = 0;
    int linha = 0;
    int comprimento = 0;
    std::string comentario; // what the field holds
    int linhaFonte = 0;     // 0 when it did not come from a source file
    // The same field in the library, whatever its comment.
    friend bool operator==(const Campo& a, const Campo& b) {
        return a.tipo == b.tipo && a.coluna == b.coluna && a.linha == b.linha &&
               a.comprimento == b.comprimento;
    }
};

struct Fonte {
    Especie especie = Especie::tela;
    int numero = 0;
    std::string nome;   // from the file name: "cargos" of 05-cargos.tela; may be empty
    std::string origem; // file name or library position, for messages

    // A screen shown in a window: the display row and column of its top-left corner.
    int topo = 0;
    int esquerda = 0;
    int linhaJanela = 0;

    // A template's line width W; -1 until the source gives it.
    int largura = 0;
    int linhaLargura = 0;

    Quadro desenho;
    std::array<int, linhasModelo + 1> linhaDesenho{}; // source line of each picture row

    std::vector<Campo> campos;

    bool preenchimento = false; // an empty screen that stands for a missing number

    bool janela() const { return topo != 0; }
};

// A fresh source of the given kind with an empty picture of the right size.
Fonte fonteVazia(Especie especie);

// Where the picture of a source may write: a window's picture is cut by the display's edges.
int colunasUteis(const Fonte& f);
int linhasUteis(const Fonte& f);

// ---- Messages --------------------------------------------------------------------------

struct Diagnostico {
    std::string origem;
    int linha = 0; // 0: about the whole file
    bool aviso = false;
    std::string texto;
};

class Diagnosticos {
public:
    void erro(std::string origem, int linha, std::string texto) {
        itens_.push_back({std::move(origem), linha, false, std::move(texto)});
    }
    void aviso(std::string origem, int linha, std::string texto) {
        itens_.push_back({std::move(origem), linha, true, std::move(texto)});
    }
    bool temErros() const;
    const std::vector<Diagnostico>& itens() const { return itens_; }

private:
    std::vector<Diagnostico> itens_;
};

// "05-cargos.tela:12: error: ..." as compilers print them.
std::string formatar(const Diagnostico& d);

// ---- The text form ---------------------------------------------------------------------

// The file name's extension for a kind: ".tela" or ".modelo".
std::string_view extensao(Especie especie);

// Reads the number and name from a source file name ("05-cargos.tela"); false when the
// name does not have that form.
bool lerNomeArquivo(std::string_view arquivo, Especie especie, int& numero, std::string& nome);

// The file name lkd gives a source: "05-cargos.tela", "07.tela" without a name.
std::string nomeArquivo(const Fonte& f);

// Parses a source. Number and name come from the caller (the file name). Reports what it
// cannot read with the line; true when nothing was wrong with the text.
bool lerFonte(std::string_view texto, Fonte& f, Diagnosticos& diag);

// The canonical text of a source.
std::string escreverFonte(const Fonte& f);

// How a code page 437 character is written in a source, and back. Code 0 is "␀" and
// code FFh "␣", so that neither hides among blanks; -1 when `u` stands for no code.
char32_t glifoFonte(std::uint8_t c);
int codigoDeGlifo(char32_t u);

// ---- Checks ----------------------------------------------------------------------------

// Everything the library format or the display cannot hold: characters that would be read
// as codes, fields and windows outside the display, too many fields. Warns about what
// would not be seen. True when nothing is wrong.
bool validarFonte(const Fonte& f, Diagnosticos& diag);

// The byte that stores a written cell in its mode, or -1 when no byte can; `motivo` then
// says why.
int byteDaCelula(const Celula& c, std::string& motivo);

// A window's extent, as the window unit computes it from the picture and the fields:
// display rows topo..inferior, columns esquerda..direita.
struct Extensao {
    int inferior = 0;
    int direita = 0;
};
Extensao extensaoJanela(const Fonte& f);

} // namespace korventa::lkd
