#include "importar/importacao.hpp"

#include "linha/edicao_linha.hpp"
#include "linha/verificacao_linha.hpp"

#include <algorithm>
#include <charconv>
#include <memory>

namespace korventa::importacao {

namespace {

// The header of every imported line: the instance has no date of its own, and the line
// editor accepts only years 90 to 99.
constexpr std::uint8_t diaImportacao = 1;
constexpr std::uint8_t mesImportacao = 1;
constexpr std::uint8_t anoImportacao = 95;

// The text the file holds for a reader: up to the DOS end-of-file byte, without a UTF-8
// byte-order mark in front.
std::string_view textoUtil(std::string_view texto) {
    const std::size_t fim = texto.find('\x1A');
    if (fim != std::string_view::npos) texto = texto.substr(0, fim);
    if (texto.substr(0, 3) == "\xEF\xBB\xBF") texto.remove_prefix(3);
    return texto;
}

std::string_view aparar(std::string_view s) {
    const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f'; };
    while (!s.empty() && branco(s.front())) s.remove_prefix(1);
    while (!s.empty() && branco(s.back())) s.remove_suffix(1);
    return s;
}

// The lines of a text, CR LF or LF ended, each with its number from 1.
class Linhas {
public:
    explicit Linhas(std::string_view texto) : resto_(texto) {}
    // The next line that is not blank, trimmed; false at the end of the text.
    bool proxima(std::string_view& linha) {
        while (!resto_.empty()) {
            const std::size_t nl = resto_.find('\n');
            const std::string_view l = resto_.substr(0, nl);
            resto_ = nl == std::string_view::npos ? std::string_view{} : resto_.substr(nl + 1);
            ++numero_;
            linha = aparar(l);
            if (!linha.empty()) return true;
        }
        return false;
    }
    int numero() const { return numero_; }
    // The lines left that are not blank.
    int contarRestantes() const {
        int n = 0;
        std::string_view r = resto_;
        while (!r.empty()) {
            const std::size_t nl = r.find('\n');
            if (!aparar(r.substr(0, nl)).empty()) ++n;
            r = nl == std::string_view::npos ? std::string_view{} : r.substr(nl + 1);
        }
        return n;
    }

private:
    std::string_view resto_;
    int numero_ = 0;
};

bool lerInteiro(std::string_view s, long long& valor) {
    s = aparar(s);
    if (s.empty()) return false;
    const char* fim = s.data() + s.size();
    const auto r = std::from_chars(s.data(), fim, valor);
    return r.ec == std::errc() && r.ptr == fim;
}

// A piece of the file in a message: control bytes shown as '?', so that a damaged file
// never sends terminal controls, and long pieces cut.
std::string limpo(std::string_view s) {
    std::string r;
    for (const char c : s.substr(0, 40)) {
        const auto b = static_cast<unsigned char>(c);
        r += b < 0x20 || b == 0x7F ? '?' : c;
    }
    if (s.size() > 40) r += "...";
    return r;
}

std::string citar(std::string_view s) {
    std::string r(1, '"');
    r += limpo(s);
    r += '"';
    return r;
}

std::string naLinha(int linha, std::string_view texto) {
    return "linha " + std::to_string(linha) + ": " + std::string(texto);
}

Instancia recusada(std::string erro) {
    Instancia r;
    r.erro = std::move(erro);
    return r;
}

// The number of tasks, 1..225.
bool lerNumeroTarefas(std::string_view s, int linha, int& n, std::string& erro) {
    long long v = 0;
    if (!lerInteiro(s, v)) {
        erro = naLinha(linha, "o numero de tarefas deve ser um inteiro, encontrado " + citar(s));
        return false;
    }
    if (v < 1) {
        erro = naLinha(linha, "a instancia nao tem tarefas");
        return false;
    }
    if (v > maxOperacoes) {
        erro = naLinha(linha,
                       std::to_string(v) + " tarefas: uma linha comporta no maximo 225 operacoes");
        return false;
    }
    n = static_cast<int>(v);
    return true;
}

bool lerTempo(std::string_view s, int linha, int tarefa, Real48& t, std::string& erro) {
    if (!Real48::deTexto(aparar(s), t)) {
        erro = naLinha(linha, "o tempo da tarefa " + std::to_string(tarefa) +
                                  " nao e um numero: " + citar(s));
        return false;
    }
    return true;
}

// "i,j". The end mark "-1,-1" answers fim.
bool lerArco(std::string_view s, int linha, int n, Arco& arco, bool& fim, std::string& erro) {
    fim = false;
    const std::size_t virgula = s.find(',');
    long long i = 0;
    long long j = 0;
    if (virgula == std::string_view::npos || !lerInteiro(s.substr(0, virgula), i) ||
        !lerInteiro(s.substr(virgula + 1), j)) {
        erro = naLinha(linha, "precedencia ilegivel " + citar(s) + " (esperado i,j)");
        return false;
    }
    if (i == -1 && j == -1) {
        fim = true;
        return true;
    }
    if (i < 1 || i > n || j < 1 || j > n) {
        erro = naLinha(linha, "precedencia " + std::to_string(i) + "," + std::to_string(j) +
                                  ": tarefa fora de 1.." + std::to_string(n));
        return false;
    }
    if (i == j) {
        erro = naLinha(linha, "a tarefa " + std::to_string(i) + " precede a si mesma");
        return false;
    }
    arco = {static_cast<int>(i), static_cast<int>(j)};
    return true;
}

} // namespace

Instancia lerIn2(std::string_view texto) {
    Instancia inst;
    Linhas linhas(textoUtil(texto));
    std::string_view l;
    if (!linhas.proxima(l)) return recusada("arquivo vazio");
    if (!lerNumeroTarefas(l, linhas.numero(), inst.numTarefas, inst.erro)) return inst;
    const int n = inst.numTarefas;
    while (static_cast<int>(inst.tempos.size()) < n) {
        if (!linhas.proxima(l)) {
            return recusada("o arquivo acaba depois de " +
                            std::to_string(static_cast<int>(inst.tempos.size())) + " dos " +
                            std::to_string(n) + " tempos");
        }
        Real48 t;
        if (!lerTempo(l, linhas.numero(), static_cast<int>(inst.tempos.size()) + 1, t, inst.erro))
            return inst;
        inst.tempos.push_back(t);
    }
    bool fim = false;
    while (!fim) {
        if (!linhas.proxima(l))
            return recusada("a marca de fim das precedencias (-1,-1) nao foi encontrada");
        Arco a;
        if (!lerArco(l, linhas.numero(), n, a, fim, inst.erro)) return inst;
        if (!fim) inst.arcos.push_back(a);
    }
    const int resto = linhas.contarRestantes();
    if (resto > 0) {
        inst.avisos.push_back(std::to_string(resto) +
                              " linha(s) de texto depois da marca -1,-1 ignorada(s)");
    }
    inst.aceita = true;
    return inst;
}

Instancia lerAlb(std::string_view texto) {
    enum class Secao { nenhuma, tarefas, ciclo, tempos, precedencias, ignorada };
    Instancia inst;
    Linhas linhas(textoUtil(texto));
    Secao secao = Secao::nenhuma;
    bool numeroLido = false;
    bool fim = false;
    std::vector<bool> temTempo;
    std::string_view l;
    while (!fim && linhas.proxima(l)) {
        const int nl = linhas.numero();
        if (l.front() == '<' && l.back() == '>') {
            const std::string_view nome = l.substr(1, l.size() - 2);
            if (nome == "end") {
                fim = true;
            } else if (nome == "number of tasks") {
                secao = Secao::tarefas;
            } else if (nome == "cycle time") {
                secao = Secao::ciclo;
            } else if (nome == "task times" || nome == "precedence relations") {
                if (!numeroLido)
                    return recusada(naLinha(nl, limpo(l) + " antes de <number of tasks>"));
                secao = nome == "task times" ? Secao::tempos : Secao::precedencias;
            } else {
                // <order strength> says nothing the line keeps; sections of other
                // problem types are left aside, with a word.
                secao = Secao::ignorada;
                if (nome != "order strength") {
                    inst.avisos.push_back(naLinha(nl, "secao " + limpo(l) + " ignorada"));
                }
            }
            continue;
        }
        switch (secao) {
        case Secao::nenhuma: return recusada(naLinha(nl, "texto fora de uma secao"));
        case Secao::tarefas:
            if (numeroLido) return recusada(naLinha(nl, "mais de um numero de tarefas"));
            if (!lerNumeroTarefas(l, nl, inst.numTarefas, inst.erro)) return inst;
            numeroLido = true;
            inst.tempos.assign(static_cast<std::size_t>(inst.numTarefas), Real48());
            temTempo.assign(static_cast<std::size_t>(inst.numTarefas), false);
            break;
        case Secao::ciclo: {
            long long c = 0;
            if (lerInteiro(l, c) && c > 0 && c <= 65535) {
                inst.tempoCiclo = static_cast<int>(c);
            } else {
                inst.avisos.push_back(naLinha(nl, "tempo de ciclo " + citar(l) + " ignorado"));
            }
            break;
        }
        case Secao::tempos: {
            const std::size_t sep = l.find_first_of(" \t");
            long long i = 0;
            if (sep == std::string_view::npos || !lerInteiro(l.substr(0, sep), i)) {
                return recusada(
                    naLinha(nl, "tempo ilegivel " + citar(l) + " (esperado: tarefa tempo)"));
            }
            if (i < 1 || i > inst.numTarefas) {
                return recusada(naLinha(nl, "tarefa " + std::to_string(i) + " fora de 1.." +
                                                std::to_string(inst.numTarefas)));
            }
            const auto k = static_cast<std::size_t>(i - 1);
            if (temTempo[k]) {
                return recusada(naLinha(nl, "segundo tempo da tarefa " + std::to_string(i)));
            }
            if (!lerTempo(l.substr(sep + 1), nl, static_cast<int>(i), inst.tempos[k], inst.erro))
                return inst;
            temTempo[k] = true;
            break;
        }
        case Secao::precedencias: {
            Arco a;
            bool marca = false;
            if (!lerArco(l, nl, inst.numTarefas, a, marca, inst.erro)) return inst;
            if (marca) return recusada(naLinha(nl, "-1,-1 nao e uma precedencia"));
            inst.arcos.push_back(a);
            break;
        }
        case Secao::ignorada: break;
        }
    }
    if (!fim) return recusada("a marca <end> nao foi encontrada");
    if (!numeroLido) return recusada("a secao <number of tasks> nao foi encontrada");
    for (std::size_t k = 0; k < temTempo.size(); ++k) {
        if (!temTempo[k]) {
            return recusada("a tarefa " + std::to_string(static_cast<int>(k) + 1) +
                            " nao tem tempo em <task times>");
        }
    }
    const int resto = linhas.contarRestantes();
    if (resto > 0) {
        inst.avisos.push_back(std::to_string(resto) +
                              " linha(s) de texto depois de <end> ignorada(s)");
    }
    inst.aceita = true;
    return inst;
}

Instancia lerInstancia(std::string_view texto) {
    Linhas linhas(textoUtil(texto));
    std::string_view primeira;
    if (linhas.proxima(primeira) && primeira.front() == '<') return lerAlb(texto);
    return lerIn2(texto);
}

bool retirarImplicitas(LinhaMontagem& linha, std::vector<ArcoImplicito>& retirados,
                       std::string& erro) {
    auto m = std::make_unique<MatrizPrecedencias>();
    for (;;) {
        ResultadoVerificacao r;
        if (checarImplicitas(linha, *m, r)) return true;
        if (r.achado != Achado::operacaoImplicita || r.operacao < 1 ||
            r.operacao > linha.numOperacoes) {
            erro = r.texto;
            return false;
        }
        // The verification names the operation; its matrix, complete once the check has
        // run, tells which pair of the operation's list it found first: a before b, both
        // predecessors of i. The entry of a goes; b keeps the order.
        const int i = r.operacao;
        Operacao& op = linha.operacoes[i];
        const int c = op.numPrecedencias;
        int ka = 0;
        int b = 0;
        for (int x = 1; x <= c && ka == 0; ++x) {
            const int a = op.precedencias[x];
            for (int y = 1; y <= c; ++y) {
                const int cand = op.precedencias[y];
                if (cand != a && (*m)(cand, a) != 0) {
                    ka = x;
                    b = cand;
                    break;
                }
            }
        }
        if (ka == 0) {
            erro = r.texto;
            return false;
        }
        const int a = op.precedencias[ka];
        for (int x = ka; x < c; ++x) {
            op.precedencias[x] = op.precedencias[x + 1];
        }
        op.precedencias[c] = 0;
        --op.numPrecedencias;
        retirados.push_back({{a, i}, b});
    }
}

ResultadoMontagem montarLinha(const Instancia& inst, std::string_view usuario,
                              LinhaMontagem& linha) {
    ResultadoMontagem r;
    const int n = inst.numTarefas;
    if (!inst.aceita) {
        r.erro = inst.erro;
        return r;
    }
    if (n < 1 || n > maxOperacoes || static_cast<int>(inst.tempos.size()) != n) {
        r.erro = std::to_string(n) + " tarefas: uma linha comporta de 1 a 225 operacoes";
        return r;
    }

    // The predecessors of each task in the file's order, each once.
    std::vector<std::vector<int>> predecessoras(static_cast<std::size_t>(n + 1));
    for (const Arco& a : inst.arcos) {
        std::vector<int>& p = predecessoras[static_cast<std::size_t>(a.depois)];
        if (std::find(p.begin(), p.end(), a.antes) != p.end()) {
            if (std::find(r.repetidos.begin(), r.repetidos.end(), a) == r.repetidos.end())
                r.repetidos.push_back(a);
            continue;
        }
        p.push_back(a.antes);
    }

    linha = LinhaMontagem();
    linha.cabecalho.dia = diaImportacao;
    linha.cabecalho.mes = mesImportacao;
    linha.cabecalho.ano = anoImportacao;
    linha.cabecalho.usuario.atribuir(usuario);
    for (int j = 1; j <= n; ++j) {
        const std::vector<int>& p = predecessoras[static_cast<std::size_t>(j)];
        if (p.size() > static_cast<std::size_t>(maxPrecedencias)) {
            r.erro = "a tarefa " + std::to_string(j) + " tem " +
                     std::to_string(static_cast<int>(p.size())) +
                     " predecessoras imediatas: uma operacao comporta no maximo 15";
            return r;
        }
        const Real48 t = inst.tempos[static_cast<std::size_t>(j - 1)];
        if (!(t > Real48())) {
            r.erro = "a tarefa " + std::to_string(j) + " tem tempo " + t.texto(3) +
                     ": o tempo de uma operacao deve ser maior que 0";
            return r;
        }
        Operacao& op = linha.operacoes[j];
        op = Operacao();
        op.descricao.atribuir("TAREFA " + std::to_string(j));
        op.codigoCargo = 1;
        op.classe.atribuir("P");
        op.zona = 1;
        op.zonaAlternativa = 0;
        op.referencia = static_cast<std::uint16_t>(j);
        op.tempo = t;
        op.numPrecedencias = static_cast<std::uint8_t>(p.size());
        for (std::size_t k = 0; k < p.size(); ++k)
            op.precedencias[k + 1] = static_cast<std::uint8_t>(p[k]);
    }
    linha.numOperacoes = static_cast<std::uint8_t>(n);

    {
        auto m = std::make_unique<MatrizPrecedencias>();
        ResultadoVerificacao v;
        if (!checarSatisfacao(linha, *m, v)) {
            r.erro = v.texto + " (precedencias em ciclo)";
            return r;
        }
    }
    if (!retirarImplicitas(linha, r.implicitos, r.erro)) return r;

    // What the editor's verification says of the line as it will be read from its file.
    auto validade = std::make_unique<TabelaValidade>();
    preencherValidade(*validade, n);
    const ResultadoVerificacao final = analisarLinha(linha, *validade);
    if (final.achado != Achado::nenhum || linha.numOperacoes != n) {
        r.erro = final.texto;
        return r;
    }
    r.aceita = true;
    return r;
}

std::string nomeLinhaDe(std::string_view caminho) {
    const std::size_t barra = caminho.find_last_of("/\\:");
    std::string_view base = barra == std::string_view::npos ? caminho : caminho.substr(barra + 1);
    const std::size_t ponto = base.rfind('.');
    if (ponto != std::string_view::npos) base = base.substr(0, ponto);
    std::string nome;
    for (const char c : base) {
        if (nome.size() == 8) break;
        const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-')
            nome.push_back(u);
    }
    return nome;
}

} // namespace korventa::importacao
