#include "plataforma/memoria/roteiro.hpp"
#include "plataforma/teclas.hpp"

#include "nucleo/texto.hpp"

#include "plataforma/cp437.hpp"
#include "plataforma/memoria/memoria.hpp"

#include <array>
#include <initializer_list>
#include <limits>
#include <utility>

namespace korventa::plataforma {

namespace {

struct NomeTecla {
    std::string_view nome;
    int codigo;
};

// The names a script gives the keys.
// clang-format off
constexpr std::array<NomeTecla, 39> teclas{{
    {"Enter", tecla::enter}, {"Esc", tecla::esc}, {"Tab", tecla::tab},
    {"S-Tab", tecla::shiftTab}, {"BS", tecla::backspace},
    {"Up", tecla::cima}, {"Down", tecla::baixo}, {"Left", tecla::esquerda},
    {"Right", tecla::direita}, {"Home", tecla::home}, {"End", tecla::end},
    {"PgUp", tecla::pgUp}, {"PgDn", tecla::pgDn}, {"Ins", tecla::ins}, {"Del", tecla::del},
    {"F1", tecla::f1}, {"F2", tecla::f2}, {"F3", tecla::f3}, {"F4", tecla::f4},
    {"F5", tecla::f5}, {"F6", tecla::f6}, {"F7", tecla::f7}, {"F8", tecla::f8},
    {"F9", tecla::f9}, {"F10", tecla::f10},
    {"C-F1", tecla::ctrlF1}, {"C-F2", tecla::ctrlF1 + 1}, {"C-F3", tecla::ctrlF1 + 2},
    {"C-F4", tecla::ctrlF1 + 3}, {"C-F5", tecla::ctrlF1 + 4}, {"C-F6", tecla::ctrlF1 + 5},
    {"C-F7", tecla::ctrlF1 + 6}, {"C-F8", tecla::ctrlF1 + 7}, {"C-F9", tecla::ctrlF1 + 8},
    {"C-F10", tecla::ctrlF10},
    {"C-PgUp", tecla::ctrlPgUp}, {"C-PgDn", tecla::ctrlPgDn}, {"C-Home", tecla::ctrlHome},
    {"C-End", tecla::ctrlEnd},
}};
// clang-format on

bool lerNumero(std::string_view s, std::uint64_t maximo, std::uint64_t& valor) {
    if (s.empty()) return false;
    valor = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        const auto d = static_cast<std::uint64_t>(c - '0');
        if (valor > (maximo - d) / 10) return false;
        valor = valor * 10 + d;
    }
    return true;
}

bool comeca(std::string_view s, std::string_view prefixo) {
    return s.substr(0, prefixo.size()) == prefixo;
}

// Reads the script one token at a time, keeping the line and the virtual time.
class Leitor {
public:
    explicit Leitor(std::string_view texto) : texto_(texto) {}

    Roteiro ler() {
        while (r_.valido && proximo()) {
        }
        return std::move(r_);
    }

private:
    std::string_view texto_;
    std::size_t i_ = 0;
    int linha_ = 1;
    std::uint64_t quando_ = 0;
    Roteiro r_;

    void falhar(int linha, std::initializer_list<std::string_view> partes) {
        r_.valido = false;
        r_.linhaErro = linha;
        r_.erro.clear();
        for (std::string_view p : partes) r_.erro.append(p);
    }

    void passo(AcaoRoteiro acao, int linha, std::uint64_t valor = 0, std::string nome = {}) {
        r_.passos.push_back({quando_, acao, valor, std::move(nome), linha});
    }

    // Skips blanks and comments; false at the end of the text.
    bool pularBrancos() {
        while (i_ < texto_.size()) {
            const char c = texto_[i_];
            if (c == '\n') {
                ++linha_;
                ++i_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i_;
            } else if (c == '#') {
                while (i_ < texto_.size() && texto_[i_] != '\n') ++i_;
            } else {
                return true;
            }
        }
        return false;
    }

    bool proximo() {
        if (!pularBrancos()) return false;
        if (texto_[i_] == '"') {
            lerTexto();
            return true;
        }
        const std::size_t inicio = i_;
        while (i_ < texto_.size()) {
            const char c = texto_[i_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ||
                c == '#' || c == '"') {
                break;
            }
            ++i_;
        }
        palavra(texto_.substr(inicio, i_ - inicio));
        return true;
    }

    void lerTexto() {
        const int linha = linha_;
        std::string bytes;
        ++i_; // the opening quote
        for (;;) {
            if (i_ >= texto_.size() || texto_[i_] == '\n') {
                falhar(linha, {"text without its closing quote"});
                return;
            }
            char c = texto_[i_++];
            if (c == '"') break;
            if (c == '\\') {
                if (i_ >= texto_.size() || (texto_[i_] != '"' && texto_[i_] != '\\')) {
                    falhar(linha, {"in a text, \\ goes only before \" or \\"});
                    return;
                }
                c = texto_[i_++];
            }
            bytes += c;
        }
        for (std::size_t k = 0; k < bytes.size();) {
            const std::size_t antes = k;
            const char32_t u = lerUtf8(bytes, k);
            const int codigo = cp437DeUnicode(u);
            if (codigo <= 0) {
                falhar(linha, {"character '", std::string_view(bytes).substr(antes, k - antes),
                               "' has no code in code page 437"});
                return;
            }
            passo(AcaoRoteiro::caractere, linha, static_cast<std::uint64_t>(codigo));
        }
    }

    void nomeDeArquivo(std::string_view nome, AcaoRoteiro acao, std::string_view token) {
        if (nome.empty()) {
            falhar(linha_, {"'", token, "' needs a file name"});
            return;
        }
        passo(acao, linha_, 0, std::string(nome));
    }

    // NAME or NAME:N, N a count from 1 (a DOS name holds no colon of its own).
    void falha(std::string_view resto, AcaoRoteiro acao, std::string_view token) {
        std::uint64_t vezes = 0;
        const std::size_t doisPontos = resto.rfind(':');
        if (doisPontos != std::string_view::npos) {
            if (!lerNumero(resto.substr(doisPontos + 1), 0xFFFFFFFFu, vezes) || vezes == 0) {
                falhar(linha_, {"bad count in '", token, "' (NAME:N, N from 1)"});
                return;
            }
            resto = resto.substr(0, doisPontos);
        }
        if (resto.empty()) {
            falhar(linha_, {"'", token, "' needs a file name"});
            return;
        }
        passo(acao, linha_, vezes, std::string(resto));
    }

    void palavra(std::string_view t) {
        std::uint64_t n = 0;
        if (t.size() >= 2 && t.front() == '<' && t.back() == '>') {
            const int codigo = codigoTecla(t.substr(1, t.size() - 2));
            if (codigo < 0) {
                falhar(linha_, {"unknown key ", t});
                return;
            }
            passo(AcaoRoteiro::tecla, linha_, static_cast<std::uint64_t>(codigo));
        } else if (comeca(t, "wait:")) {
            const std::uint64_t limite = std::numeric_limits<std::uint64_t>::max() / 2;
            if (!lerNumero(t.substr(5), limite, n) || quando_ + n > limite) {
                falhar(linha_, {"bad wait '", t, "' (milliseconds expected)"});
                return;
            }
            quando_ += n;
        } else if (t == "snap") {
            passo(AcaoRoteiro::foto, linha_);
        } else if (t == "snap:attr") {
            passo(AcaoRoteiro::fotoAtributos, linha_);
        } else if (t == "printer") {
            passo(AcaoRoteiro::despejoImpressora, linha_);
        } else if (t == "printer:offline") {
            passo(AcaoRoteiro::impressoraParada, linha_);
        } else if (t == "printer:online") {
            passo(AcaoRoteiro::impressoraPronta, linha_);
        } else if (comeca(t, "printer:speed:")) {
            if (!lerNumero(t.substr(14), std::numeric_limits<std::uint32_t>::max(), n)) {
                falhar(linha_, {"bad printer speed '", t, "' (bytes a second expected)"});
                return;
            }
            passo(AcaoRoteiro::velocidadeImpressora, linha_, n);
        } else if (comeca(t, "free:")) {
            if (!lerNumero(t.substr(5), std::numeric_limits<std::uint64_t>::max(), n)) {
                falhar(linha_, {"bad free space '", t, "' (bytes expected)"});
                return;
            }
            passo(AcaoRoteiro::espacoLivre, linha_, n);
        } else if (comeca(t, "memory:")) {
            if (!lerNumero(t.substr(7), std::numeric_limits<std::uint32_t>::max(), n)) {
                falhar(linha_, {"bad free memory '", t, "' (bytes, at most 4294967295)"});
                return;
            }
            passo(AcaoRoteiro::memoriaLivre, linha_, n);
        } else if (comeca(t, "dump:")) {
            nomeDeArquivo(t.substr(5), AcaoRoteiro::despejoArquivo, t);
        } else if (comeca(t, "fail:open:")) {
            falha(t.substr(10), AcaoRoteiro::falhaAbertura, t);
        } else if (comeca(t, "fail:create:")) {
            falha(t.substr(12), AcaoRoteiro::falhaCriacao, t);
        } else if (comeca(t, "fail:write:")) {
            falha(t.substr(11), AcaoRoteiro::falhaEscrita, t);
        } else {
            falhar(linha_, {"unknown token '", t, "'"});
        }
    }
};

} // namespace

int codigoTecla(std::string_view nome) {
    for (const NomeTecla& t : teclas) {
        if (iguaisSemCaixa(t.nome, nome)) return t.codigo;
    }
    return -1;
}

Roteiro lerRoteiro(std::string_view texto) {
    return Leitor(texto).ler();
}

void aplicarRoteiro(const Roteiro& roteiro, PlataformaMemoria& p) {
    for (const PassoRoteiro& s : roteiro.passos) {
        switch (s.acao) {
        case AcaoRoteiro::tecla: p.teclar(static_cast<int>(s.valor), s.quando); break;
        case AcaoRoteiro::caractere:
            p.digitarCaractere(static_cast<std::uint8_t>(s.valor), s.quando);
            break;
        case AcaoRoteiro::foto: p.agendarFoto(s.quando, false); break;
        case AcaoRoteiro::fotoAtributos: p.agendarFoto(s.quando, true); break;
        case AcaoRoteiro::despejoArquivo: p.agendarDespejoArquivo(s.quando, s.nome); break;
        case AcaoRoteiro::despejoImpressora: p.agendarDespejoImpressora(s.quando); break;
        case AcaoRoteiro::impressoraPronta: p.agendarImpressora(s.quando, true); break;
        case AcaoRoteiro::impressoraParada: p.agendarImpressora(s.quando, false); break;
        case AcaoRoteiro::espacoLivre: p.definirEspacoLivre(s.valor, s.quando); break;
        case AcaoRoteiro::memoriaLivre:
            p.definirMemoriaLivre(static_cast<std::uint32_t>(s.valor), s.quando);
            break;
        case AcaoRoteiro::falhaAbertura:
            p.falharAbertura(s.nome, s.quando, static_cast<unsigned>(s.valor));
            break;
        case AcaoRoteiro::falhaCriacao:
            p.falharCriacao(s.nome, s.quando, static_cast<unsigned>(s.valor));
            break;
        case AcaoRoteiro::falhaEscrita:
            p.falharEscrita(s.nome, s.quando, static_cast<unsigned>(s.valor));
            break;
        case AcaoRoteiro::velocidadeImpressora:
            p.definirVelocidadeImpressora(static_cast<std::uint32_t>(s.valor), s.quando);
            break;
        }
    }
}

} // namespace korventa::plataforma
