#include "linha/csv_linha.hpp"

#include "linha/data_linha.hpp"
#include "nucleo/texto.hpp"
#include "plataforma/cp437.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <vector>

namespace korventa {

namespace {

using plataforma::acrescentarUtf8;
using plataforma::cp437DeUnicode;
using plataforma::lerUtf8;
using plataforma::unicodeDeCp437;

// Code 0 has no glyph; it is written as the symbol for null, as the screen sources do.
constexpr char32_t simboloNulo = 0x2400;

enum Coluna : int {
    colNumero,
    colDescricao,
    colCargo,
    colClasse,
    colZona,
    colZonaAlternativa,
    colReferencia,
    colTempo,
    colPrecedencias,
    numColunas
};
constexpr std::array<std::string_view, numColunas> nomesColunas = {
    "numero",          "descricao",  "codigoCargo", "classe",      "zona",
    "zonaAlternativa", "referencia", "tempo",       "precedencias"};

} // namespace

// ---- Writing ------------------------------------------------------------------------------

std::string utf8DeCp437(std::string_view bytes) {
    std::string r;
    for (char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        acrescentarUtf8(r, b == 0 ? simboloNulo : unicodeDeCp437(b));
    }
    return r;
}

std::string celulaCsv(std::string_view texto) {
    std::string t;
    if (!texto.empty() && std::string_view("=+-@'").find(texto.front()) != std::string_view::npos) {
        t += '\'';
    }
    t += texto;
    // Quoted so that no tool trims a blank away or splits the cell.
    const bool aspas = t.find_first_of(";\"\r\n") != std::string::npos ||
                       (!t.empty() && (t.front() == ' ' || t.back() == ' '));
    if (!aspas) return t;
    std::string r = "\"";
    for (char c : t) {
        if (c == '"') r += '"';
        r += c;
    }
    r += '"';
    return r;
}

std::string_view textoDaCelula(std::string_view celula) {
    if (celula.starts_with('\'')) celula.remove_prefix(1);
    return celula;
}

namespace {

std::string doisDigitos(unsigned v) {
    std::string t = std::to_string(v);
    if (t.size() < 2) t.insert(0, 1, '0');
    return t;
}

bool mesmoValor(std::string_view texto, Real48 v) {
    Real48 lido;
    return Real48::deTexto(texto, lido) && lido == v;
}

// ---- Reading CSV --------------------------------------------------------------------------

struct Celula {
    std::string texto;
};
struct Registro {
    int linha = 0;
    std::vector<Celula> celulas;
};

struct Leitor {
    std::string_view t;
    std::size_t i = 0;
    int linha = 1;
    ErroImportacao erro;

    bool fim() const { return i >= t.size(); }
    // Reads one record; false on a syntax error (erro says which).
    bool ler(Registro& r) {
        r = Registro{};
        r.linha = linha;
        Celula c;
        for (;;) {
            if (fim()) {
                r.celulas.push_back(std::move(c));
                return true;
            }
            const char ch = t[i];
            if (ch == '"' && c.texto.empty()) {
                if (!lerAspas(c, r)) return false;
                continue;
            }
            ++i;
            if (ch == ';') {
                r.celulas.push_back(std::move(c));
                c = Celula{};
            } else if (ch == '\n' || ch == '\r') {
                if (ch == '\r' && !fim() && t[i] == '\n') ++i;
                ++linha;
                r.celulas.push_back(std::move(c));
                return true;
            } else {
                c.texto += ch;
            }
        }
    }
    bool lerAspas(Celula& c, const Registro& r) {
        ++i; // the opening quote
        for (;;) {
            if (fim()) {
                erro = {r.linha,
                        static_cast<int>(r.celulas.size()) + 1,
                        {},
                        "celula entre aspas sem as aspas de fechamento"};
                return false;
            }
            const char ch = t[i++];
            if (ch == '"') {
                if (!fim() && t[i] == '"') {
                    c.texto += '"';
                    ++i;
                    continue;
                }
                // After the closing quote only the end of the cell may follow.
                if (!fim() && t[i] != ';' && t[i] != '\n' && t[i] != '\r') {
                    erro = {r.linha,
                            static_cast<int>(r.celulas.size()) + 1,
                            {},
                            "texto depois das aspas de fechamento da celula"};
                    return false;
                }
                return true;
            }
            if (ch == '\n') ++linha;
            c.texto += ch;
        }
    }
};

std::string_view aparado(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool registroVazio(const Registro& r) {
    return std::all_of(r.celulas.begin(), r.celulas.end(),
                       [](const Celula& c) { return aparado(c.texto).empty(); });
}
bool comentario(const Registro& r) {
    return !r.celulas.empty() && aparado(r.celulas[0].texto).starts_with('#');
}

// ---- Reading values -----------------------------------------------------------------------

// UTF-8 text to code page 437, at most `room` characters. Empty motivo when it fits.
std::string textoCp437(std::string_view utf8, std::size_t room, std::string& bytes) {
    bytes.clear();
    const std::string s(utf8);
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t inicio = i;
        const char32_t u = lerUtf8(s, i);
        if (u == 0xFFFD && !(i - inicio == 3 && s.compare(inicio, 3, "\xEF\xBF\xBD") == 0)) {
            return "texto que nao esta em UTF-8";
        }
        const int c = u == simboloNulo ? 0 : cp437DeUnicode(u);
        if (c < 0) {
            char b[16];
            const auto [p, ec] = std::to_chars(b, b + sizeof b, static_cast<unsigned>(u), 16);
            (void)ec;
            std::string hex(b, p);
            for (char& h : hex) h = static_cast<char>(h >= 'a' && h <= 'f' ? h - 'a' + 'A' : h);
            return "o caractere U+" + std::string(4 - std::min<std::size_t>(4, hex.size()), '0') +
                   hex + " nao existe na pagina de codigo 437";
        }
        bytes += static_cast<char>(c);
    }
    if (bytes.size() > room) {
        return "mais de " + std::to_string(room) + " caracteres";
    }
    return {};
}

// A whole number 0..maximo; blank is 0. A spreadsheet's "12,00" is 12.
bool inteiro(std::string_view celula, unsigned maximo, unsigned& valor) {
    std::string_view s = aparado(celula);
    if (s.empty()) {
        valor = 0;
        return true;
    }
    const std::size_t sep = s.find_first_of(".,");
    if (sep != std::string_view::npos) {
        const std::string_view fracao = s.substr(sep + 1);
        if (fracao.empty() || fracao.find_first_not_of('0') != std::string_view::npos) return false;
        s = s.substr(0, sep);
    }
    if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    unsigned v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v > maximo) return false;
    valor = v;
    return true;
}

bool lerTempo(std::string_view celula, Real48& valor) {
    std::string s(aparado(celula));
    if (s.empty()) {
        valor = Real48();
        return true;
    }
    for (char& c : s) {
        if (c == ',') c = '.';
        if (c == 'e') c = 'E';
    }
    // ".5", "-.5" and "5." as people write them.
    const std::size_t d = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (d < s.size() && s[d] == '.') s.insert(d, "0");
    const std::size_t ponto = s.find('.');
    if (ponto != std::string::npos && (ponto + 1 == s.size() || s[ponto + 1] == 'E')) {
        s.insert(ponto + 1, "0");
    }
    if (s[0] == '+') s.erase(0, 1);
    return Real48::deTexto(s, valor);
}

// "3,5,12" (commas or blanks between the numbers), at most 15 of 0..255.
std::string lerPrecedencias(std::string_view celula, Operacao& op) {
    std::string_view s = aparado(celula);
    int n = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ',' || s[i] == ' ') {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && s[j] != ',' && s[j] != ' ') ++j;
        const std::string_view peca = s.substr(i, j - i);
        unsigned v = 0;
        if (!inteiro(peca, 255, v) || peca.find_first_of(".,") != std::string_view::npos) {
            return "\"" + std::string(peca) + "\" nao e um numero inteiro de 0 a 255";
        }
        if (n == maxPrecedencias) return "mais de 15 precedencias";
        op.precedencias[++n] = static_cast<std::uint8_t>(v);
        i = j;
    }
    op.numPrecedencias = static_cast<std::uint8_t>(n);
    return {};
}

// "15/03/95" into the header: the reason for refusing it, or nothing. A four-digit year is
// taken modulo 100. A day, month or year that a .LIN byte holds is taken even out of range
// (32/13/95), as exportar writes the header of any .LIN, so that the two agree; the tool
// warns of such a date (avisoDataLinha), as it does of a line that is not consistent.
// Only a value beyond a byte is refused.
std::string lerData(std::string_view celula, CabecalhoLinha& c) {
    const std::string_view s = aparado(celula);
    if (s.empty()) return "falta a data (DD/MM/AA)";
    std::array<unsigned, 3> v{};
    std::size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        const std::size_t fim = k < 2 ? s.find('/', i) : s.size();
        if (fim == std::string_view::npos) return "data que nao e DD/MM/AA";
        const std::string_view peca = s.substr(i, fim - i);
        if (peca.empty() || peca.size() > 4 ||
            peca.find_first_not_of("0123456789") != std::string_view::npos) {
            return "data que nao e DD/MM/AA";
        }
        std::from_chars(peca.data(), peca.data() + peca.size(), v[static_cast<std::size_t>(k)]);
        if (k == 2 && peca.size() == 4) v[2] %= 100;
        i = fim + 1;
    }
    constexpr std::array<int, 3> campos{campoDiaLinha, campoMesLinha, campoAnoLinha};
    for (std::size_t k = 0; k < 3; ++k) {
        if (v[k] > 255) return descreverCampoData(campos[k], v[k]);
    }
    c.dia = static_cast<std::uint8_t>(v[0]);
    c.mes = static_cast<std::uint8_t>(v[1]);
    c.ano = static_cast<std::uint8_t>(v[2]);
    return {};
}

struct Importacao {
    ErroImportacao erro;
    bool falhou = false;
    void falhar(int linha, int coluna, std::string nome, std::string motivo) {
        if (falhou) return;
        falhou = true;
        erro = {linha, coluna, std::move(nome), std::move(motivo)};
    }
};

} // namespace

std::string textoTempoCsv(Real48 tempo) {
    std::string t;
    for (int d = 3; d <= 10 && t.empty(); ++d) {
        const std::string c = tempo.texto(d);
        if (mesmoValor(c, tempo)) t = c;
    }
    if (t.empty()) {
        // Very large or very small: the shortest decimal of the double, which every Real48
        // is exactly, read back to the nearest Real48.
        char b[64];
        const double x = tempo.paraDouble();
        for (int precisao = 12; precisao <= 17 && t.empty(); ++precisao) {
            const auto r =
                std::to_chars(b, b + sizeof b, x, std::chars_format::scientific, precisao);
            std::string c(b, r.ptr);
            for (char& ch : c) {
                if (ch == 'e') ch = 'E';
            }
            if (mesmoValor(c, tempo)) t = c;
        }
    }
    for (char& c : t) {
        if (c == '.') c = ',';
    }
    return t;
}

std::string exportarLinhaCsv(const CabecalhoLinha& cab, const TabelaOperacoes& ops,
                             int numOperacoes) {
    std::string r = std::string(marcaUtf8) + "#;data;" + doisDigitos(cab.dia) + "/" +
                    doisDigitos(cab.mes) + "/" + doisDigitos(cab.ano) + ";usuario;" +
                    celulaCsv(utf8DeCp437(cab.usuario.vista())) + "\n";
    for (int k = 0; k < numColunas; ++k) {
        if (k > 0) r += ';';
        r += nomesColunas[static_cast<std::size_t>(k)];
    }
    r += '\n';
    const int n = std::clamp(numOperacoes, 0, maxOperacoes);
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = ops[i];
        std::string prec;
        for (int k = 1; k <= std::min<int>(op.numPrecedencias, maxPrecedencias); ++k) {
            if (k > 1) prec += ',';
            prec += std::to_string(op.precedencias[k]);
        }
        r += std::to_string(i) + ';' + celulaCsv(utf8DeCp437(op.descricao.vista())) + ';' +
             std::to_string(op.codigoCargo) + ';' + celulaCsv(utf8DeCp437(op.classe.vista())) +
             ';' + std::to_string(op.zona) + ';' + std::to_string(op.zonaAlternativa) + ';' +
             std::to_string(op.referencia) + ';' + textoTempoCsv(op.tempo) + ';' + prec + '\n';
    }
    return r;
}

ResultadoImportacao importarLinhaCsv(std::string_view texto, LinhaMontagem& destino) {
    ResultadoImportacao resultado;
    Importacao imp;
    if (texto.starts_with(marcaUtf8)) texto.remove_prefix(marcaUtf8.size());
    Leitor leitor;
    leitor.t = texto;
    CabecalhoLinha cab;
    // The table is large; it is built aside and taken only when the whole text is read.
    auto ops = std::make_unique<TabelaOperacoes>();
    for (Operacao& op : *ops) op = Operacao{};
    std::array<int, numColunas> posicao{}; // cell of each column, from 1; 0 none yet
    bool temCabecalho = false;
    int colunasCabecalho = 0; // cells of the names row up to its last named one
    bool primeiroComentario = true;
    bool temData = false;
    int linhaNomes = 0;
    int n = 0;
    Registro reg;
    while (!imp.falhou && !leitor.fim()) {
        if (!leitor.ler(reg)) {
            imp.falhar(leitor.erro.linha, leitor.erro.coluna, {}, leitor.erro.motivo);
            break;
        }
        if (registroVazio(reg)) continue;
        if (comentario(reg)) {
            // The first comment before the column names carries the header: pairs of a
            // key cell and a value cell.
            if (!primeiroComentario || temCabecalho) continue;
            primeiroComentario = false;
            for (std::size_t k = 1; k < reg.celulas.size(); ++k) {
                const std::string_view chave = aparado(reg.celulas[k].texto);
                if (chave.empty()) continue;
                const std::string valor =
                    k + 1 < reg.celulas.size() ? reg.celulas[k + 1].texto : "";
                const int col = static_cast<int>(k) + 2;
                if (iguaisSemCaixa(chave, "data")) {
                    if (std::string m = lerData(valor, cab); !m.empty()) {
                        imp.falhar(reg.linha, col, "data", std::move(m));
                    } else if (const int f = campoDataInvalida(cab); f != 0) {
                        const unsigned v = f == campoDiaLinha   ? cab.dia
                                           : f == campoMesLinha ? cab.mes
                                                                : cab.ano;
                        resultado.avisoData = {reg.linha, col, "data", descreverCampoData(f, v)};
                    }
                    temData = true;
                    ++k;
                } else if (iguaisSemCaixa(chave, "usuario")) {
                    std::string bytes;
                    const std::string m = textoCp437(textoDaCelula(valor), 25, bytes);
                    if (!m.empty()) imp.falhar(reg.linha, col, "usuario", m);
                    cab.usuario = TextoCurto<25>(bytes);
                    ++k;
                }
            }
            continue;
        }
        if (!temCabecalho) {
            for (std::size_t k = 0; k < reg.celulas.size() && !imp.falhou; ++k) {
                const std::string_view nome = aparado(reg.celulas[k].texto);
                if (!nome.empty()) colunasCabecalho = static_cast<int>(k) + 1;
                for (int c = 0; c < numColunas; ++c) {
                    if (!iguaisSemCaixa(nome, nomesColunas[static_cast<std::size_t>(c)])) continue;
                    int& p = posicao[static_cast<std::size_t>(c)];
                    if (p != 0) {
                        imp.falhar(reg.linha, static_cast<int>(k) + 1, std::string(nome),
                                   "coluna repetida");
                    }
                    p = static_cast<int>(k) + 1;
                }
            }
            for (int c = 0; c < numColunas && !imp.falhou; ++c) {
                if (posicao[static_cast<std::size_t>(c)] == 0) {
                    imp.falhar(reg.linha, 0, {},
                               "falta a coluna " +
                                   std::string(nomesColunas[static_cast<std::size_t>(c)]) +
                                   " na linha dos nomes das colunas");
                }
            }
            temCabecalho = true;
            linhaNomes = reg.linha;
            continue;
        }
        if (n == maxOperacoes) {
            imp.falhar(reg.linha, 0, {}, "mais de 225 operacoes");
            break;
        }
        Operacao& op = (*ops)[++n];
        op.classe = TextoCurto<2>();
        auto valor = [&](int c) -> std::string_view {
            const int p = posicao[static_cast<std::size_t>(c)];
            return p <= static_cast<int>(reg.celulas.size())
                       ? std::string_view(reg.celulas[static_cast<std::size_t>(p - 1)].texto)
                       : std::string_view();
        };
        auto falha = [&](int c, std::string motivo) {
            imp.falhar(reg.linha, posicao[static_cast<std::size_t>(c)],
                       std::string(nomesColunas[static_cast<std::size_t>(c)]), std::move(motivo));
        };
        unsigned v = 0;
        if (!inteiro(valor(colNumero), 65535, v) || v != static_cast<unsigned>(n)) {
            falha(colNumero, "esperado o numero " + std::to_string(n) +
                                 " (as operacoes vem em ordem, de 1 em diante)");
        }
        std::string bytes;
        if (std::string m = textoCp437(textoDaCelula(valor(colDescricao)), 35, bytes); !m.empty()) {
            falha(colDescricao, m);
        }
        op.descricao = TextoCurto<35>(bytes);
        if (!inteiro(valor(colCargo), 65535, v)) {
            falha(colCargo, "nao e um numero inteiro de 0 a 65535");
        }
        op.codigoCargo = static_cast<std::uint16_t>(v);
        if (std::string m = textoCp437(textoDaCelula(valor(colClasse)), 2, bytes); !m.empty()) {
            falha(colClasse, m);
        }
        op.classe = TextoCurto<2>(bytes);
        if (!inteiro(valor(colZona), 255, v)) falha(colZona, "nao e um numero inteiro de 0 a 255");
        op.zona = static_cast<std::uint8_t>(v);
        if (!inteiro(valor(colZonaAlternativa), 255, v)) {
            falha(colZonaAlternativa, "nao e um numero inteiro de 0 a 255");
        }
        op.zonaAlternativa = static_cast<std::uint8_t>(v);
        if (!inteiro(valor(colReferencia), 65535, v)) {
            falha(colReferencia, "nao e um numero inteiro de 0 a 65535");
        }
        op.referencia = static_cast<std::uint16_t>(v);
        if (!lerTempo(valor(colTempo), op.tempo)) {
            falha(colTempo, "nao e um numero que a linha possa guardar");
        }
        if (std::string m = lerPrecedencias(valor(colPrecedencias), op); !m.empty()) {
            falha(colPrecedencias, m);
        }
        // Columns of other names are the spreadsheet's business and are ignored; a cell
        // beyond every column of the names row must be blank.
        for (std::size_t k = static_cast<std::size_t>(colunasCabecalho);
             k < reg.celulas.size() && !imp.falhou; ++k) {
            if (!aparado(reg.celulas[k].texto).empty()) {
                imp.falhar(reg.linha, static_cast<int>(k) + 1, {},
                           "celula fora das colunas da linha dos nomes");
            }
        }
    }
    if (!imp.falhou && !temCabecalho) {
        imp.falhar(leitor.linha, 0, {}, "falta a linha dos nomes das colunas");
    }
    if (!imp.falhou && !temData) {
        imp.falhar(linhaNomes, 0, {}, "falta a data (#;data;DD/MM/AA antes dos nomes das colunas)");
    }
    if (imp.falhou) {
        resultado.erro = imp.erro;
        return resultado;
    }
    destino.cabecalho = cab;
    destino.operacoes = *ops;
    destino.numOperacoes = static_cast<std::uint8_t>(n);
    resultado.aceito = true;
    return resultado;
}

std::string descreverErroImportacao(const ErroImportacao& e) {
    std::string r = "linha " + std::to_string(e.linha);
    if (e.coluna > 0) {
        std::string letra;
        for (int c = e.coluna; c > 0; c = (c - 1) / 26) {
            letra.insert(0, 1, static_cast<char>('A' + (c - 1) % 26));
        }
        r += ", coluna ";
        r += e.nomeColuna.empty() ? letra : e.nomeColuna + " (" + letra + ")";
    }
    r += ": " + e.motivo;
    return r;
}

} // namespace korventa
