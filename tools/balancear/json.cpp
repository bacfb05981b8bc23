#include "balancear/json.hpp"

#include "balanceamento/indicadores_linha.hpp"
#include "plataforma/cp437.hpp"

#include <cstdio>

namespace korventa::balancear {

namespace {

// The text is built by appending only.
class Json {
public:
    Json& operator<<(std::string_view s) {
        t_ += s;
        return *this;
    }
    Json& operator<<(long n) {
        t_ += std::to_string(n);
        return *this;
    }
    Json& real(Real48 r, int decimais) {
        t_ += '"';
        t_ += r.texto(decimais);
        t_ += '"';
        return *this;
    }
    Json& texto(std::string_view s) {
        t_ += textoJson(s);
        return *this;
    }
    Json& textoUtf8(std::string_view s) {
        t_ += balancear::textoJsonUtf8(s);
        return *this;
    }
    std::string& str() { return t_; }

private:
    std::string t_;
};

// The rows of the result from `primeira` that belong to the same station; the last of
// them carries the station's figures.
int ultimaDoPosto(const ResultadoBalanceamento& res, int primeira, int n) {
    int j = primeira;
    while (j < n && res.linhas[static_cast<std::size_t>(j)].operadores == 0) ++j;
    return j;
}

void acrescentarPostos(Json& s, const ResultadoBalanceamento& res, const IndicadoresLinha& ind,
                       int n) {
    s << "  \"postos\": [";
    int j = 1;
    std::size_t posto = 0;
    bool primeiro = true;
    while (j <= n && posto < ind.postos.size()) {
        const IndicadoresPosto& figuras = ind.postos[posto++];
        const int ultima = ultimaDoPosto(res, j, n);
        const LinhaResultado& fim = res.linhas[static_cast<std::size_t>(ultima)];
        s << (primeiro ? "\n" : ",\n");
        primeiro = false;
        s << "    {\"posto\": " << long{fim.posto} << ", \"operacoes\": [";
        for (int k = j; k <= ultima; ++k) {
            if (k > j) s << ", ";
            s << long{res.linhas[static_cast<std::size_t>(k)].operacao};
        }
        s << "], \"codigoCargo\": " << long{fim.codigoCargo};
        s << ", \"operadores\": " << long{fim.operadores};
        s << ", \"classe\": ";
        s.texto(fim.classe.vista());
        s << ", \"zona\": " << long{figuras.zona};
        s << ", \"tempoPosto\": ";
        s.real(figuras.tempoPosto, 3);
        s << ", \"ociosidade\": ";
        s.real(fim.ociosidade, 3);
        s << ", \"aproveitamento\": ";
        s.real(fim.aproveitamento, 2);
        s << "}";
        j = ultima + 1;
    }
    s << (primeiro ? "],\n" : "\n  ],\n");
}

} // namespace

namespace {

// The bytes from 80h up as code page 437 (`cp437`) or as they are (UTF-8 already).
std::string textoJsonDe(std::string_view s, bool cp437) {
    std::string r;
    r += '"';
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += c;
        } else if (b < 0x20 || b == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", b);
            r += esc;
        } else if (b >= 0x80 && cp437) {
            plataforma::acrescentarUtf8(r, plataforma::unicodeDeCp437(b));
        } else {
            r += c;
        }
    }
    r += '"';
    return r;
}

} // namespace

std::string textoJson(std::string_view s) {
    return textoJsonDe(s, true);
}

std::string textoJsonUtf8(std::string_view s) {
    return textoJsonDe(s, false);
}

std::string jsonBalanceamento(const Balanceamento& b) {
    const LinhaMontagem& linha = *b.linha;
    const ParametrosBalanceamento& par = *b.parametros;
    const ExecucaoBalanceamento& ex = *b.execucao;
    const ResultadoBalanceamento& res = *b.resultado;
    const ResumoPessoal& resumo = *b.resumo;
    const int n = linha.numOperacoes;

    Json s;
    const IndicadoresLinha ind = calcularIndicadores(linha, res);

    s << "{\n  \"linha\": ";
    s.textoUtf8(b.nomeLinha);
    s << ",\n  \"numOperacoes\": " << long{n};
    s << ",\n  \"volumeProducao\": " << long{par.volumeProducao};
    s << ",\n  \"tempoDisponivel\": " << long{par.tempoDisponivel};
    s << ",\n  \"tentativas\": " << long{b.tentativas ? *b.tentativas : par.tentativas};
    s << ",\n  \"tempoCiclo\": ";
    s.real(ex.tempoCiclo, 3);
    s << ",\n  \"numeroPostos\": " << long{ex.numeroPostos};
    s << ",\n  \"limiteInferior\": " << long{b.limiteInferior};
    s << ",\n  \"otimo\": " << (b.otimo ? "true" : "false");
    s << ",\n  \"metodo\": ";
    s.texto(b.metodo);
    if (b.postosMaximos > 0) s << ",\n  \"postosMaximos\": " << long{b.postosMaximos};
    if (b.cicloMinimo) {
        s << ",\n  \"cicloMinimo\": ";
        s.real(*b.cicloMinimo, 3);
    }
    s << ",\n  \"sequencia\": [";
    const SequenciaPostos& seq = ex.melhorSequencia();
    for (int j = 1; j <= n; ++j) {
        const ParSequencia& p = seq[static_cast<std::size_t>(j)];
        if (j > 1) s << ", ";
        s << "[" << long{p.posto} << ", " << long{p.operacao} << "]";
    }
    s << "],\n";
    acrescentarPostos(s, res, ind, n);
    s << "  \"tempoGargalo\": ";
    s.real(res.tempoGargalo, 3);
    s << ",\n  \"capacidade\": " << long{res.capacidade};
    s << ",\n  \"conteudoTrabalho\": ";
    s.real(res.conteudoTrabalho, 3);
    s << ",\n  \"eficiencia\": ";
    s.real(ind.eficiencia, 3);
    s << ",\n  \"atrasoBalanceamento\": ";
    s.real(ind.atrasoBalanceamento, 3);
    s << ",\n  \"indiceSuavidade\": ";
    s.real(ind.indiceSuavidade, 3);
    s << ",\n  \"resumoPessoal\": [";
    for (int e = 1; e <= resumo.numEntradas; ++e) {
        const EntradaPessoal& p = resumo.entradas[static_cast<std::size_t>(e)];
        if (e > 1) s << ", ";
        s << "{\"codigoCargo\": " << long{p.codigoCargo}
          << ", \"quantidade\": " << long{p.quantidade} << "}";
    }
    s << "],\n  \"totalDireto\": " << long{resumo.totalDireto} << "\n}\n";
    return std::move(s.str());
}

} // namespace korventa::balancear
