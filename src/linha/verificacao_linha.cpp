#include "linha/verificacao_linha.hpp"

#include "nucleo/mensagens.hpp"
#include "nucleo/texto.hpp"

#include <algorithm>

namespace korventa {

namespace {

constexpr std::size_t maximoTexto = 74;

const Operacao& operacao(const LinhaMontagem& l, int i) {
    return l.operacoes[i];
}
int contagem(const Operacao& op) {
    return std::min<int>(op.numPrecedencias, maxPrecedencias);
}
int precedencia(const Operacao& op, int k) {
    return op.precedencias[k];
}

std::string cortado(std::string t) {
    if (t.size() > maximoTexto) t.resize(maximoTexto);
    return t;
}

bool classeValida(const Operacao& op) {
    const std::string_view c = op.classe.vista();
    return c.size() == 1 && std::string_view("DEPdep").find(c[0]) != std::string_view::npos;
}

bool precedenciasValidas(const Operacao& op) {
    const int n = contagem(op);
    for (int k = 1; k <= n; ++k) {
        const int p = precedencia(op, k);
        if (p < 1 || p > maxOperacoes) return false;
        for (int j = 1; j < k; ++j) {
            if (precedencia(op, j) == p) return false;
        }
    }
    // A count above what the list can hold is a damaged operation, never consistent.
    return op.numPrecedencias <= maxPrecedencias;
}

// The first failing check of an operation, 0 when it passes all eight.
int primeiraFalha(const Operacao& op, const ItensValidos& v) {
    if (!v[itemDescricao]) return 1;
    if (!v[itemCargo]) return 2;
    if (!(classeValida(op) && v[itemClasse])) return 3;
    if (!(op.zona >= 1 && op.zona <= 50 && v[itemZona])) return 4;
    if (op.zonaAlternativa > 50) return 5;
    if (!v[itemReferencia]) return 6;
    if (!(op.tempo > Real48() && v[itemTempo])) return 7;
    if (!precedenciasValidas(op)) return 8;
    return 0;
}

} // namespace

ResultadoVerificacao verificarItens(LinhaMontagem& linha, const TabelaValidade& v) {
    ResultadoVerificacao r;
    const int n = ultimaOperacaoUsada(v);
    for (int i = 1; i <= n; ++i) {
        const int k = primeiraFalha(operacao(linha, i), v[static_cast<std::size_t>(i)]);
        if (k != 0) {
            r.achado = Achado::itemInconsistente;
            r.operacao = i;
            r.item = k;
            r.texto = std::string(mensagem(19));
            return r;
        }
        linha.numOperacoes = static_cast<std::uint8_t>(i);
    }
    linha.numOperacoes = static_cast<std::uint8_t>(n);
    return r;
}

bool checarSatisfacao(const LinhaMontagem& linha, MatrizPrecedencias& m, ResultadoVerificacao& r) {
    const int n = linha.numOperacoes;
    for (int i = 1; i <= n; ++i) {
        m.satisfeita[static_cast<std::size_t>(i)] = 0;
        for (int j = 1; j <= n; ++j) m(i, j) = 0;
    }
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = operacao(linha, i);
        if (contagem(op) > 0) {
            for (int k = 1; k <= contagem(op); ++k) m(i, precedencia(op, k)) = 1;
        } else {
            m.satisfeita[static_cast<std::size_t>(i)] = 1;
        }
    }
    // Passes until one satisfies nothing more: an operation is satisfied once every
    // predecessor within the line is; those satisfied earlier in a pass count at once.
    bool avancou = true;
    while (avancou) {
        avancou = false;
        for (int i = 1; i <= n; ++i) {
            if (m.satisfeita[static_cast<std::size_t>(i)] != 0) continue;
            bool preso = false;
            for (int j = 1; j <= n && !preso; ++j) {
                if (m(i, j) == 0) continue;
                if (m.satisfeita[static_cast<std::size_t>(j)] != 0) {
                    m(i, j) = 0;
                } else {
                    preso = true;
                }
            }
            if (!preso) {
                m.satisfeita[static_cast<std::size_t>(i)] = 1;
                avancou = true;
            }
        }
    }
    // The unsatisfied operations, and once per number beyond the line each satisfied
    // operation that names one; more than ten entries end the list.
    std::string texto(mensagem(2));
    int entradas = 0;
    int primeira = 0;
    auto acrescentar = [&](int i) {
        texto += ' ';
        texto += numero3(i);
        ++entradas;
        if (primeira == 0) primeira = i;
    };
    for (int i = 1; i <= n && entradas <= 10; ++i) {
        const Operacao& op = operacao(linha, i);
        if (m.satisfeita[static_cast<std::size_t>(i)] == 0) {
            acrescentar(i);
        } else {
            for (int k = 1; k <= contagem(op); ++k) {
                if (precedencia(op, k) > n) acrescentar(i);
            }
        }
    }
    if (entradas == 0) return true;
    r.achado = Achado::semPrecedenciaSatisfeita;
    r.operacao = primeira;
    r.item = 0;
    r.texto = cortado(texto);
    return false;
}

bool checarImplicitas(const LinhaMontagem& linha, MatrizPrecedencias& m, ResultadoVerificacao& r) {
    const int n = linha.numOperacoes;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) m(i, j) = 0;
    }
    // Row i: i's predecessors and what each predecessor's row held at that moment, which
    // is complete for predecessors numbered below i.
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = operacao(linha, i);
        for (int k = 1; k <= contagem(op); ++k) {
            const int p = precedencia(op, k);
            m(i, p) = 1;
            for (int l = 1; l <= n; ++l) {
                if (m(p, l) != 0) m(i, l) = 2;
            }
        }
    }
    for (int i = 1; i <= n; ++i) {
        const Operacao& op = operacao(linha, i);
        const int c = contagem(op);
        if (c < 2) continue;
        for (int ka = 1; ka <= c; ++ka) {
            const int a = precedencia(op, ka);
            for (int kb = 1; kb <= c; ++kb) {
                const int b = precedencia(op, kb);
                if (b == a || m(b, a) == 0) continue;
                // a comes before b: "a before i" follows from "b before i".
                r.achado = Achado::operacaoImplicita;
                r.operacao = i;
                r.item = 0;
                r.texto = cortado(std::string(mensagem(3)) + numero3(i) + ":  " + numero3(a) +
                                  " implicito " + numero3(b));
                return false;
            }
        }
    }
    return true;
}

ResultadoVerificacao verificarPrecedencias(const LinhaMontagem& linha) {
    ResultadoVerificacao r;
    if (linha.numOperacoes == 0) return r;
    MatrizPrecedencias m;
    if (checarSatisfacao(linha, m, r)) checarImplicitas(linha, m, r);
    return r;
}

ResultadoVerificacao analisarLinha(LinhaMontagem& linha, const TabelaValidade& v) {
    ResultadoVerificacao r = verificarItens(linha, v);
    if (r.achado != Achado::nenhum) return r;
    r = verificarPrecedencias(linha);
    if (r.achado == Achado::nenhum) r.texto = std::string(mensagem(20));
    return r;
}

int campoVerificacao(const ResultadoVerificacao& r) {
    if (r.achado == Achado::nenhum || r.operacao < 1) return 0;
    const int linha = linhaOperacao(r.operacao);
    return r.achado == Achado::itemInconsistente ? campoItem(linha, r.item)
                                                 : campoItem(linha, itemDescricao);
}

} // namespace korventa
