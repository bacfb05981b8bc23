#include "impressao/interpretador.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace korventa::impressao {
namespace {

constexpr std::uint8_t NUL = 0x00;
constexpr std::uint8_t LF = 0x0A;
constexpr std::uint8_t FF = 0x0C;
constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t DC2 = 0x12;
constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t RS = 0x1E;
constexpr std::uint8_t DEL = 0x7F;

constexpr int espacamentoInicial = 12; // 1/6 inch, the printer's own at power-on

// The printer's national letters, by the byte that prints them. It has no others above
// 7Fh that we know of.
struct LetraNacional {
    std::uint8_t byte;
    char32_t letra;
};
constexpr LetraNacional letrasNacionais[] = {
    {0x80, U'á'}, {0x81, U'é'}, {0x82, U'í'}, {0x83, U'ò'}, {0x84, U'ú'}, {0x85, U'â'},
    {0x86, U'ê'}, {0x87, U'ô'}, {0x88, U'ä'}, {0x89, U'ö'}, {0x8A, U'ñ'}, {0x8B, U'à'},
    {0x8F, U'º'}, {0x90, U'å'}, {0x91, U'É'}, {0x92, U'ì'}, {0x93, U'ó'}, {0x94, U'ù'},
    {0x95, U'Å'}, {0x96, U'ë'}, {0x97, U'ÿ'}, {0x98, U'Ä'}, {0x99, U'Ö'}, {0x9A, U'Ñ'},
    {0x9B, U'û'}, {0xA0, U'Ç'}, {0xA1, U'ç'},
};

std::string hex(std::uint8_t b) {
    constexpr char digitos[] = "0123456789ABCDEF";
    return {digitos[b >> 4], digitos[b & 0x0F]};
}

// A command byte as it reads in a message: 'K' (4B), or (07) when it is not printable.
std::string descrever(std::uint8_t b) {
    std::string s;
    if (b > 0x20 && b < DEL) {
        s += '\'';
        s += static_cast<char>(b);
        s += "' ";
    }
    s += '(';
    s += hex(b);
    s += ')';
    return s;
}

class Interpretador {
public:
    explicit Interpretador(std::span<const std::uint8_t> fluxo) : fluxo_(fluxo) {}

    Impressao executar() {
        while (i_ < fluxo_.size()) {
            const std::size_t inicio = i_;
            const std::uint8_t b = fluxo_[i_++];
            if (b >= 0x20 && b != DEL) {
                imprimirLetra(inicio, b);
                continue;
            }
            switch (b) {
            case NUL: break; // the printer takes it and does nothing
            case CR: x_ = 0; break;
            case LF: avancarLinha(); break;
            case FF: avancarFolha(); break;
            case DC2: celula_ = celula10cpi; break;
            case ESC: comandoEsc(inicio); break;
            case RS: comandoRs(inicio); break;
            default: diagnosticar(inicio, "byte de controle " + hex(b) + " desconhecido, ignorado");
            }
        }
        return std::move(r_);
    }

private:
    std::span<const std::uint8_t> fluxo_;
    std::size_t i_ = 0;
    Impressao r_;
    // Per sheet: the text cell struck at a place with a letter, so that a strike over it
    // adds to that cell.
    std::vector<std::unordered_map<std::uint64_t, std::size_t>> celulas_;

    // The head: the sheet of the last top of form, how far below that top it stands, and
    // how far along the line.
    std::int64_t folha_ = 0;
    std::int64_t y_ = 0;
    std::int64_t x_ = 0;
    int espacamento_ = espacamentoInicial;
    int celula_ = celula10cpi;

    std::optional<std::pair<std::int64_t, std::int64_t>> linhaForaAvisada_;
    bool folhasAvisadas_ = false;

    void diagnosticar(std::size_t posicao, std::string texto) {
        if (r_.diagnosticos.size() < maxDiagnosticos) {
            r_.diagnosticos.push_back({posicao, std::move(texto)});
        } else {
            ++r_.diagnosticosOmitidos;
        }
    }

    // The next byte of a command, or nullopt (and a diagnostic) at the end of the stream.
    std::optional<std::uint8_t> parametro(std::size_t inicio, const std::string& comando) {
        if (i_ >= fluxo_.size()) {
            diagnosticar(inicio, comando + " truncado: o fluxo acaba antes do parametro");
            return std::nullopt;
        }
        return fluxo_[i_++];
    }

    void avancarLinha() {
        y_ += espacamento_;
        x_ = 0;
    }

    // To the top of the sheet after the one the head is on.
    void avancarFolha() {
        folha_ += y_ / alturaFolha + 1;
        y_ = 0;
        x_ = 0;
    }

    void comandoEsc(std::size_t inicio) {
        const std::optional<std::uint8_t> c = parametro(inicio, "ESC");
        if (!c) return;
        switch (*c) {
        case 'A':
            if (const auto n = parametro(inicio, "ESC A")) espacamento_ = *n;
            break;
        case '2': espacamento_ = espacamentoInicial; break;
        case 'K': imagem(inicio, "ESC K", 2); break;
        case 'L': imagem(inicio, "ESC L", 1); break;
        case 'R':
            if (const auto n = parametro(inicio, "ESC R"); n && *n != 0) {
                diagnosticar(inicio, "ESC R " + hex(*n) +
                                         ": so o conjunto 00 (Estados Unidos) e reproduzido");
            }
            break;
        case '[':
            if (const auto n = parametro(inicio, "ESC [")) {
                if (*n == '1') {
                    celula_ = celula10cpi;
                } else if (*n == '4') {
                    celula_ = celula20cpi;
                } else {
                    diagnosticar(inicio, "ESC [ " + descrever(*n) + " desconhecido, ignorado");
                }
            }
            break;
        default: diagnosticar(inicio, "ESC " + descrever(*c) + " desconhecido, ignorado");
        }
    }

    void comandoRs(std::size_t inicio) {
        const std::optional<std::uint8_t> n = parametro(inicio, "1E");
        if (n && *n != '0') diagnosticar(inicio, "1E " + descrever(*n) + " desconhecido, ignorado");
    }

    // ESC K / ESC L n1 n2 and n1 + 256 n2 columns of dots, each `largura` units across.
    void imagem(std::size_t inicio, const std::string& comando, int largura) {
        if (fluxo_.size() - i_ < 2) {
            diagnosticar(inicio, comando + " truncado: o fluxo acaba antes das duas contagens");
            i_ = fluxo_.size();
            return;
        }
        const std::size_t n = fluxo_[i_] + 256u * fluxo_[i_ + 1];
        i_ += 2;
        const std::size_t presentes = std::min(n, fluxo_.size() - i_);
        // Said before the columns are drawn, so that the messages stay in stream order.
        if (presentes < n) {
            diagnosticar(inicio, comando + " de " + std::to_string(n) +
                                     " colunas truncado: o fluxo acaba depois de " +
                                     std::to_string(presentes));
        }
        for (std::size_t k = 0; k < presentes; ++k) {
            marcarColuna(i_, largura, fluxo_[i_]);
            ++i_;
            x_ += largura;
        }
    }

    void imprimirLetra(std::size_t inicio, std::uint8_t b) {
        char32_t letra = letraImpressora(b);
        if (letra == U'\0') {
            diagnosticar(inicio, "byte " + hex(b) + " sem letra conhecida na impressora");
            letra = U'\uFFFD';
        }
        if (letra != U' ') marcarTexto(inicio, letra);
        x_ += celula_;
    }

    // Marks beyond the end of the line are lost, as the head cannot go there; said once
    // for every line it happens on.
    bool dentroDaLinha(std::size_t posicao, int largura) {
        if (x_ + largura <= larguraLinha) return true;
        const std::pair<std::int64_t, std::int64_t> linha{folha_, y_};
        if (linhaForaAvisada_ != linha) {
            linhaForaAvisada_ = linha;
            diagnosticar(posicao, "alem do fim da linha de 8 polegadas; nao desenhado");
        }
        return false;
    }

    Pagina* pagina(std::size_t posicao, std::int64_t folha) {
        if (folha >= static_cast<std::int64_t>(maxFolhas)) {
            if (!folhasAvisadas_) {
                folhasAvisadas_ = true;
                diagnosticar(posicao, "a impressao passa de " + std::to_string(maxFolhas) +
                                          " folhas; o resto nao e desenhado");
            }
            return nullptr;
        }
        const auto s = static_cast<std::size_t>(folha);
        if (r_.paginas.size() <= s) {
            r_.paginas.resize(s + 1);
            celulas_.resize(s + 1);
        }
        return &r_.paginas[s];
    }

    // A column of the head's 8 pins; on continuous paper the pins below the end of a sheet
    // print at the top of the next.
    void marcarColuna(std::size_t posicao, int largura, std::uint8_t pontos) {
        if (pontos == 0 || !dentroDaLinha(posicao, largura)) return;
        const std::int64_t folha = folha_ + y_ / alturaFolha;
        const auto y = static_cast<std::int32_t>(y_ % alturaFolha);
        const int cabem = alturaFolha - y;
        const auto x = static_cast<std::int32_t>(x_);
        const auto l = static_cast<std::uint8_t>(largura);
        const auto em = [&](std::int64_t f, std::int32_t linha, std::uint8_t p) {
            if (p == 0) return;
            if (Pagina* pg = pagina(posicao, f)) pg->pontos.push_back({x, linha, p, l});
        };
        if (cabem >= 8) {
            em(folha, y, pontos);
        } else {
            em(folha, y, static_cast<std::uint8_t>(pontos & (0xFF << (8 - cabem))));
            em(folha + 1, 0, static_cast<std::uint8_t>(pontos << cabem));
        }
    }

    void marcarTexto(std::size_t posicao, char32_t letra) {
        if (!dentroDaLinha(posicao, celula_)) return;
        const std::int64_t folha = folha_ + y_ / alturaFolha;
        Pagina* pg = pagina(posicao, folha);
        if (pg == nullptr) return;
        const auto x = static_cast<std::int32_t>(x_);
        const auto y = static_cast<std::int32_t>(y_ % alturaFolha);
        const std::uint64_t chave = static_cast<std::uint64_t>(x) << 48 |
                                    static_cast<std::uint64_t>(y) << 32 |
                                    static_cast<std::uint64_t>(celula_) << 24 | letra;
        auto& indice = celulas_[static_cast<std::size_t>(folha)];
        const auto [onde, nova] = indice.try_emplace(chave, pg->textos.size());
        if (nova) {
            pg->textos.push_back({x, y, static_cast<std::uint8_t>(celula_), letra, 1});
        } else {
            ++pg->textos[onde->second].batidas;
        }
    }
};

} // namespace

Impressao interpretar(std::span<const std::uint8_t> fluxo) {
    return Interpretador(fluxo).executar();
}

char32_t letraImpressora(std::uint8_t byte) {
    if (byte >= 0x20 && byte < DEL) return byte;
    for (const LetraNacional& l : letrasNacionais) {
        if (l.byte == byte) return l.letra;
    }
    return U'\0';
}

bool temPonto(const Pagina& pagina, int x, int y) {
    for (const ColunaPontos& c : pagina.pontos) {
        if (c.x == x && y >= c.y && y < c.y + 8 && (c.pontos & (0x80 >> (y - c.y))) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace korventa::impressao
