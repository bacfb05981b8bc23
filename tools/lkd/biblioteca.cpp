// Compiling sources into a library and reading a library back into sources.
#include "biblioteca.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string_view>

namespace korventa::lkd {

namespace {

constexpr std::uint8_t larguraPreenchimento = 80;
constexpr std::string_view assinatura = "lkd 1\n";

std::string txt(int n) {
    return std::to_string(n);
}

std::string nomeEntrada(Especie especie) {
    return especie == Especie::tela ? "screen" : "template";
}

// Where the writing position goes after a cell: the next column, or the first column of the
// next row past the last one (80 on the display, whatever the corner; W on a page).
int larguraQuebra(const Fonte& f) {
    return f.especie == Especie::tela ? colunasUteis(f) : f.largura;
}

void gerarTexto(const Fonte& f, std::vector<std::uint8_t>& out) {
    const int quebra = larguraQuebra(f);
    int coluna = 1, linha = 1;
    int modo = codigo::simples; // simples, literalTexto or literalDestaque
    for (int l = 1; l <= f.desenho.linhas(); ++l) {
        for (int c = 1; c <= f.desenho.colunas(); ++c) {
            const Celula& cel = f.desenho.em(c, l);
            if (cel.modo == Modo::intocada) continue;
            if (c != coluna || l != linha) {
                out.push_back(codigo::mover);
                out.push_back(static_cast<std::uint8_t>(c));
                out.push_back(static_cast<std::uint8_t>(l));
                coluna = c;
                linha = l;
            }
            const int preciso = cel.modo == Modo::simples ? codigo::simples
                                                          : (cel.destaque ? codigo::literalDestaque
                                                                          : codigo::literalTexto);
            if (preciso != modo) {
                out.push_back(static_cast<std::uint8_t>(preciso));
                modo = preciso;
            }
            std::string motivo;
            out.push_back(static_cast<std::uint8_t>(byteDaCelula(cel, motivo)));
            if (++coluna > quebra) {
                coluna = 1;
                ++linha;
            }
        }
    }
}

// ---- lkd's note after 9Fh --------------------------------------------------------------

struct Nota {
    std::string nome;
    int topo = 0;
    int esquerda = 0;
};

void escreverNota(const std::vector<Fonte>& fontes, std::vector<std::uint8_t>& out) {
    std::string s(assinatura);
    for (const Fonte& f : fontes) {
        char b[32];
        std::snprintf(b, sizeof b, "%02d ", f.numero);
        s += b + (f.nome.empty() ? std::string("-") : f.nome) + " " + txt(f.topo) + " " +
             txt(f.esquerda) + "\n";
    }
    out.insert(out.end(), s.begin(), s.end());
}

bool lerNumeroNota(std::string_view s, int& n) {
    if (s.empty() || s.size() > 3) return false;
    n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

// The note, when there is one and it reads cleanly; an unreadable note counts as none.
bool lerNota(std::span<const std::uint8_t> resto, std::map<int, Nota>& notas) {
    const std::string s(resto.begin(), resto.end());
    if (s.compare(0, assinatura.size(), assinatura) != 0) return false;
    std::size_t i = assinatura.size();
    while (i < s.size()) {
        const std::size_t fim = s.find('\n', i);
        if (fim == std::string::npos) return false;
        std::vector<std::string> p;
        std::size_t k = i;
        while (k < fim) {
            const std::size_t e = std::min(s.find(' ', k), fim);
            p.push_back(s.substr(k, e - k));
            k = e + 1;
        }
        Nota n;
        int numero = 0;
        if (p.size() != 4 || !lerNumeroNota(p[0], numero) || !lerNumeroNota(p[2], n.topo) ||
            !lerNumeroNota(p[3], n.esquerda) || numero < 1 || notas.count(numero) != 0) {
            return false;
        }
        n.nome = p[1] == "-" ? "" : p[1];
        int numeroNome = 0;
        std::string nome;
        if (!n.nome.empty() &&
            !lerNomeArquivo(p[0] + "-" + n.nome + ".tela", Especie::tela, numeroNome, nome)) {
            return false;
        }
        if ((n.topo == 0) != (n.esquerda == 0) || n.topo > linhasTela || n.esquerda > colunasTela) {
            return false;
        }
        notas[numero] = n;
        i = fim + 1;
    }
    return true;
}

// ---- Reading an entry as the painter does ----------------------------------------------

class Interpretador {
public:
    Interpretador(std::span<const std::uint8_t> b, Fonte& f, Diagnosticos& d)
        : b_(b), f_(f), diag_(d) {}

    // Reads the entry whose first byte is at `i` (the byte after its 9Dh).
    bool ler(std::size_t i) {
        if (f_.especie == Especie::modelo) {
            if (i >= b_.size()) return quebrada("the library ends inside it");
            f_.largura = b_[i++];
        }
        if (!texto(i)) return false;
        return campos(i);
    }

private:
    bool quebrada(const std::string& texto) {
        diag_.erro(f_.origem, 0, texto);
        return false;
    }

    // Display (or page) position of the writing position, and the cell it stands for.
    void escrever(std::uint8_t ch, Modo modo, bool destaque) {
        const int c = coluna_ - origemColuna() + 1, l = linha_ - origemLinha() + 1;
        const bool naTela = f_.especie == Especie::modelo
                                ? f_.desenho.dentro(coluna_, linha_)
                                : (coluna_ >= 1 && coluna_ <= colunasTela && linha_ >= 1 &&
                                   linha_ <= linhasTela && f_.desenho.dentro(c, l));
        if (naTela) {
            f_.desenho.em(c, l) = Celula{modo, destaque, ch};
        } else if (!foraAvisado_) {
            foraAvisado_ = true;
            diag_.aviso(f_.origem, 0,
                        f_.especie == Especie::tela
                            ? "text written outside the " +
                                  std::string(f_.janela() ? "window or the display" : "display") +
                                  " is dropped"
                            : "text written outside the 132 x 64 page is dropped");
        }
        ++coluna_;
        if (f_.especie == Especie::tela) {
            if (coluna_ > colunasTela) {
                coluna_ = origemColuna();
                ++linha_;
            }
        } else if (coluna_ > f_.largura) {
            coluna_ = 1;
            ++linha_;
        }
    }

    int origemColuna() const { return f_.janela() ? f_.esquerda : 1; }
    int origemLinha() const { return f_.janela() ? f_.topo : 1; }

    bool texto(std::size_t& i) {
        coluna_ = origemColuna();
        linha_ = origemLinha();
        int modo = codigo::simples;
        for (;;) {
            if (i >= b_.size()) return quebrada("the library ends inside its text (no 9Eh)");
            const std::uint8_t b = b_[i++];
            switch (b) {
            case codigo::fimTexto: return true;
            case codigo::inicio:
            case codigo::fimBiblioteca:
                return quebrada("its text runs into " +
                                std::string(b == codigo::inicio ? "9D" : "9F") +
                                "h before its end (9Eh)");
            case codigo::mover:
                if (i + 2 > b_.size()) return quebrada("the library ends inside a move (9Ch)");
                coluna_ = origemColuna() - 1 + b_[i];
                linha_ = origemLinha() - 1 + b_[i + 1];
                i += 2;
                break;
            case codigo::literalTexto:
            case codigo::literalDestaque:
            case codigo::simples: modo = b; break;
            default:
                if (modo == codigo::simples) {
                    escrever(static_cast<std::uint8_t>(b & 0x7F), Modo::simples, b > 0x80);
                } else {
                    escrever(b, Modo::literal, modo == codigo::literalDestaque);
                }
            }
        }
    }

    bool campos(std::size_t& i) {
        for (;;) {
            if (i >= b_.size()) return quebrada("the library ends inside its fields");
            if (b_[i] == codigo::inicio || b_[i] == codigo::fimBiblioteca) return true;
            if (i + 4 > b_.size()) return quebrada("the library ends inside a field");
            Campo c;
            c.tipo = b_[i];
            c.coluna = b_[i + 1];
            c.linha = b_[i + 2];
            c.comprimento = b_[i + 3];
            f_.campos.push_back(c);
            i += 4;
            if (f_.campos.size() > 100000) return quebrada("its field list has no end");
        }
    }

    std::span<const std::uint8_t> b_;
    Fonte& f_;
    Diagnosticos& diag_;
    int coluna_ = 1, linha_ = 1;
    bool foraAvisado_ = false;
};

// Missing numbers, said once for each run of them: "no source for screens 3 to 16".
void avisarFaltam(Especie especie, const std::vector<const Fonte*>& porNumero, int n,
                  const std::string& origem, Diagnosticos& diag) {
    if (porNumero[static_cast<std::size_t>(n - 1)] == nullptr && n > 1) return;
    int ate = n;
    while (porNumero[static_cast<std::size_t>(ate + 1)] == nullptr) ++ate;
    const std::string e = nomeEntrada(especie);
    diag.aviso(origem, 0,
               ate == n
                   ? "no source for " + e + " " + txt(n) + "; an empty " + e + " takes its place"
                   : "no source for " + e + "s " + txt(n) + " to " + txt(ate) + "; empty " + e +
                         "s take their places");
}

bool vazia(const Fonte& f) {
    if (!f.campos.empty()) return false;
    for (int l = 1; l <= f.desenho.linhas(); ++l) {
        for (int c = 1; c <= f.desenho.colunas(); ++c) {
            if (f.desenho.em(c, l).modo != Modo::intocada) return false;
        }
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> compilarEntrada(const Fonte& f) {
    std::vector<std::uint8_t> out;
    if (f.especie == Especie::modelo) {
        out.push_back(
            static_cast<std::uint8_t>(f.preenchimento ? larguraPreenchimento : f.largura));
    }
    gerarTexto(f, out);
    out.push_back(codigo::fimTexto);
    for (const Campo& c : f.campos) {
        out.push_back(c.tipo);
        out.push_back(static_cast<std::uint8_t>(c.coluna));
        out.push_back(static_cast<std::uint8_t>(c.linha));
        out.push_back(static_cast<std::uint8_t>(c.comprimento));
    }
    return out;
}

bool compilarBiblioteca(Especie especie, std::vector<Fonte> fontes, const std::string& origem,
                        std::vector<std::uint8_t>& bytes, Diagnosticos& diag) {
    bytes.clear();
    std::stable_sort(fontes.begin(), fontes.end(),
                     [](const Fonte& a, const Fonte& b) { return a.numero < b.numero; });
    bool ok = true;
    std::vector<const Fonte*> porNumero(maxEntradas + 1, nullptr);
    for (const Fonte& f : fontes) {
        if (f.numero < 1 || f.numero > maxEntradas) {
            diag.erro(f.origem, 0,
                      f.numero < 1 ? "numbers start at 1"
                                   : "number " + txt(f.numero) + ": a library holds at most 40 " +
                                         nomeEntrada(especie) + "s");
            ok = false;
        } else if (porNumero[static_cast<std::size_t>(f.numero)] != nullptr) {
            diag.erro(f.origem, 0,
                      "number " + txt(f.numero) + " is also " +
                          porNumero[static_cast<std::size_t>(f.numero)]->origem);
            ok = false;
        } else {
            porNumero[static_cast<std::size_t>(f.numero)] = &f;
        }
    }
    for (const Fonte& f : fontes) ok = validarFonte(f, diag) && ok;
    if (!ok) return false;

    int ultimo = 0;
    for (int n = 1; n <= maxEntradas; ++n) {
        if (porNumero[static_cast<std::size_t>(n)] != nullptr) ultimo = n;
    }
    const Fonte preenchimento = [&] {
        Fonte f = fonteVazia(especie);
        f.preenchimento = true;
        return f;
    }();
    std::vector<Fonte> comNome;
    for (int n = 1; n <= ultimo; ++n) {
        const Fonte* f = porNumero[static_cast<std::size_t>(n)];
        if (f == nullptr) {
            avisarFaltam(especie, porNumero, n, origem, diag);
            f = &preenchimento;
        } else {
            comNome.push_back(*f);
        }
        bytes.push_back(codigo::inicio);
        const auto entrada = compilarEntrada(*f);
        bytes.insert(bytes.end(), entrada.begin(), entrada.end());
        if (especie == Especie::tela && bytes.size() + 1 > maxBytesTelas) {
            diag.erro(f->preenchimento ? origem : f->origem, 0,
                      "the screen library reaches " + txt(static_cast<int>(bytes.size() + 1)) +
                          " bytes with screen " + txt(n) + ", over 65,280");
            bytes.clear();
            return false;
        }
    }
    bytes.push_back(codigo::fimBiblioteca);
    const std::size_t semNota = bytes.size();
    escreverNota(comNome, bytes);
    if (especie == Especie::tela && bytes.size() > maxBytesTelas) {
        bytes.resize(semNota);
        diag.aviso(origem, 0,
                   "the library leaves no room for lkd's note of names and window corners; "
                   "decompiling it gives unnamed full screens");
    }
    return true;
}

bool decompilarBiblioteca(Especie especie, std::span<const std::uint8_t> bytes,
                          const std::string& origem, const std::vector<Canto>& cantos,
                          std::vector<Fonte>& fontes, Diagnosticos& diag) {
    fontes.clear();
    if (especie == Especie::tela && bytes.size() > maxBytesTelas) {
        diag.erro(origem, 0,
                  "the screen library has " + txt(static_cast<int>(bytes.size())) +
                      " bytes, over 65,280; the program cannot load it");
        return false;
    }
    // The loader: every 9Dh up to the first 9Fh starts an entry.
    std::vector<std::size_t> inicios;
    std::size_t fim = bytes.size();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == codigo::fimBiblioteca) {
            fim = i;
            break;
        }
        if (bytes[i] == codigo::inicio) inicios.push_back(i + 1);
    }
    if (fim == bytes.size()) {
        diag.aviso(origem, 0, "no end of library (9Fh); the entries run to the end of the file");
    }
    if (inicios.size() > static_cast<std::size_t>(maxEntradas)) {
        diag.erro(origem, 0,
                  "the library holds " + txt(static_cast<int>(inicios.size())) + " " +
                      nomeEntrada(especie) + "s, more than 40");
        return false;
    }
    std::map<int, Nota> notas;
    const bool temNota = fim < bytes.size() && lerNota(bytes.subspan(fim + 1), notas) &&
                         std::all_of(notas.begin(), notas.end(), [&](const auto& n) {
                             return n.first <= static_cast<int>(inicios.size()) &&
                                    (especie == Especie::tela || n.second.topo == 0);
                         });
    if (!temNota) notas.clear();

    bool ok = true;
    for (std::size_t k = 0; k < inicios.size(); ++k) {
        const int numero = static_cast<int>(k) + 1;
        Fonte f = fonteVazia(especie);
        f.numero = numero;
        f.origem = origem + " (" + nomeEntrada(especie) + " " + txt(numero) + ")";
        const auto nota = notas.find(numero);
        if (nota != notas.end()) {
            f.nome = nota->second.nome;
            f.topo = nota->second.topo;
            f.esquerda = nota->second.esquerda;
        }
        for (const Canto& c : cantos) {
            if (c.numero == numero && especie == Especie::tela) {
                f.topo = c.topo;
                f.esquerda = c.esquerda;
            }
        }
        Interpretador leitor(bytes, f, diag);
        if (!leitor.ler(inicios[k])) {
            ok = false;
            continue;
        }
        f.preenchimento = temNota && nota == notas.end() && vazia(f);
        if (!f.preenchimento) validarFonte(f, diag);
        fontes.push_back(std::move(f));
    }
    return ok;
}

} // namespace korventa::lkd
