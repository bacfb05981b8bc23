#include "relatorio/trabalhos_impressao.hpp"

#include "balanceamento/preenchimento_resultado.hpp"
#include "cargos/arquivo_cargos.hpp"
#include "nucleo/mensagens.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "relatorio/cabecalho.hpp"
#include "relatorio/impressao_pagina.hpp"
#include "relatorio/saida_impressora.hpp"
#include "telas/campos.hpp"
#include "telas/teclado.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace korventa {

namespace {

// The templates of the reports.
constexpr int modeloLinha = 1;
constexpr int modeloResumo = 2;
constexpr int modeloTotais = 3;
constexpr int modeloPostos = 4;
constexpr int modeloPessoal = 5;
constexpr int modeloIndireto = 6;
constexpr int modeloCargos = 7;

// Rows of a listing page; row slots of a stations page.
constexpr int linhasPorFolha = 50;

constexpr std::uint32_t esperaImpressora = 1000;
constexpr int maxEsperasImpressora = 20;

constexpr std::uint8_t avancoFolha = 0x0C;

// The personnel list's labels for the rows that are not a job position's direct workers.
constexpr std::string_view rotuloNP = "    PESSOAL  NP  ";
constexpr std::string_view rotuloFaltas = "    PESSOAL FALTAS";

// Up to 20 seconds, a second at a time, for the printer to become ready; F10 gives up.
void aguardarImpressora(Sistema& s) {
    exibirMensagem(s, campoMensagemImpressao, mensagem(13));
    int esperas = 0;
    do {
        s.plataforma.esperar(esperaImpressora);
        ++esperas;
    } while (!teclaF10(s) && !impressoraPronta(s) && esperas < maxEsperasImpressora);
}

std::string textoPrecedencias(const Operacao& o) {
    std::string t;
    const int n = std::min<int>(o.numPrecedencias, maxPrecedencias);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) t += ',';
        t += std::to_string(o.precedencias[i]);
    }
    return t;
}

std::string textoData(std::uint8_t dia, std::uint8_t mes, std::uint8_t ano) {
    return std::to_string(dia) + "/" + std::to_string(mes) + "/" + std::to_string(ano);
}

// The name of a job position, when the list has it.
void escreverNomeCargo(Sistema& s, int campo, std::uint16_t codigo) {
    const int i = procurarCargo(s, codigo);
    if (i != 0) escreverCampoRelatorio(s, campo, s.listaCargos.cargos[i].nome.vista());
}

// The used rows 1..ultimaUsada of a personnel table, in row order.
template <std::size_t N, typename F> void linhasUsadas(const TabelaPessoal<N>& t, F f) {
    const std::size_t ultima = std::min<std::size_t>(t.ultimaUsada, N);
    for (std::size_t i = 1; i <= ultima; ++i) {
        if (t.usada[i]) f(t.linhas[i]);
    }
}

// A list of job positions and people, 50 rows a page: field 1 the page number, row r the
// code in field 3r - 1, the name in 3r, the number of people in 3r + 1.
template <typename Linha, typename Nome>
void listaPessoal(Sistema& s, TrabalhoImpressao& t, int modelo, const std::vector<Linha>& linhas,
                  Nome nome) {
    std::int16_t pagina = 1;
    std::size_t i = 0;
    while (i < linhas.size() && t.estado == impressaoEmOrdem) {
        selecionarModelo(s, modelo);
        escreverCampoRelatorio(s, 1, pagina);
        for (int r = 1; r <= linhasPorFolha && i < linhas.size(); ++r, ++i) {
            const Linha& l = linhas[i];
            escreverCampoRelatorio(s, 3 * r - 1, l.codigoCargo);
            nome(3 * r, l);
            escreverCampoRelatorio(s, 3 * r + 1, l.quantidade);
        }
        imprimirFolha(s, t, Densidade::simples, true);
        if (i < linhas.size()) ++pagina;
    }
}

// The report template's fields for the fillers shared with the results views. A template
// is rendered fresh for every page, so there is nothing to blank.
class EscritorRelatorio final : public EscritorCampos {
public:
    explicit EscritorRelatorio(Sistema& s) : s_(s) {}
    void escreverTexto(int campo, std::string_view texto) override {
        escreverCampoRelatorio(s_, campo, texto);
    }
    void escreverNumero(int campo, std::uint8_t valor) override {
        escreverCampoRelatorio(s_, campo, valor);
    }
    void escreverNumero(int campo, std::uint16_t valor) override {
        escreverCampoRelatorio(s_, campo, valor);
    }
    void escreverNumero(int campo, Real48 valor, int decimais) override {
        escreverCampoRelatorio(s_, campo, valor, decimais);
    }
    void limpar(int) override {}

private:
    Sistema& s_;
};

} // namespace

void imprimirFolha(Sistema& s, TrabalhoImpressao& t, Densidade densidade, bool f10Aborta) {
    if (!impressoraPronta(s)) aguardarImpressora(s);
    if (impressoraPronta(s)) {
        exibirMensagem(s, campoMensagemImpressao, mensagem(38));
        bool saiu = imprimirCabecalho(s, densidade) && imprimirPagina(s, densidade);
        if (saiu) {
            SaidaImpressora saida(s.plataforma);
            saida.enviar(avancoFolha);
            saiu = saida.descarregar();
        }
        if (saiu) {
            limparCampo(s, campoMensagemImpressao);
            t.estado = impressaoEmOrdem;
        } else {
            t.estado = impressaoComErro;
        }
    } else {
        t.estado = impressoraIndisponivel;
    }
    if (teclaF10(s) && f10Aborta) t.estado = impressaoAbortada;
}

void relatorioLinha(Sistema& s, TrabalhoImpressao& t, bool comCabecalho) {
    const LinhaMontagem& linha = s.linha;
    const int n = std::min<int>(linha.numOperacoes, maxOperacoes);
    std::int16_t pagina = 1;
    int op = 1;
    while (op <= n && t.estado == impressaoEmOrdem) {
        selecionarModelo(s, modeloLinha);
        escreverCampoRelatorio(s, 1, pagina);
        if (comCabecalho && pagina == 1) {
            const CabecalhoLinha& c = linha.cabecalho;
            escreverCampoRelatorio(s, 2, "LINHA :");
            escreverCampoRelatorio(s, 3, linha.nomeLinha.vista());
            escreverCampoRelatorio(s, 4, "DATA :");
            escreverCampoRelatorio(s, 5, textoData(c.dia, c.mes, c.ano));
            escreverCampoRelatorio(s, 6, "USUARIO :");
            escreverCampoRelatorio(s, 7, c.usuario.vista());
        }
        for (int r = 1; r <= linhasPorFolha && op <= n; ++r, ++op) {
            const Operacao& o = linha.operacoes[op];
            const int f = 9 * r;
            escreverCampoRelatorio(s, f - 1, static_cast<std::uint8_t>(op));
            escreverCampoRelatorio(s, f, o.descricao.vista());
            escreverCampoRelatorio(s, f + 1, o.codigoCargo);
            escreverCampoRelatorio(s, f + 2, o.classe.vista());
            escreverCampoRelatorio(s, f + 3, o.zona);
            escreverCampoRelatorio(s, f + 4, o.zonaAlternativa);
            escreverCampoRelatorio(s, f + 5, o.referencia);
            escreverCampoRelatorio(s, f + 6, o.tempo, 3);
            escreverCampoRelatorio(s, f + 7, textoPrecedencias(o));
        }
        imprimirFolha(s, t, Densidade::dupla, op <= n);
        if (op <= n) ++pagina;
    }
}

void relatorioCargos(Sistema& s, TrabalhoImpressao& t) {
    const ListaCargos& lista = s.listaCargos;
    const int n = std::min<int>(lista.quantidade, maxCargos);
    std::int16_t pagina = 1;
    int i = 1;
    while (i <= n && t.estado == impressaoEmOrdem) {
        selecionarModelo(s, modeloCargos);
        escreverCampoRelatorio(s, 1, pagina);
        escreverCampoRelatorio(s, 2, lista.cabecalho.dia);
        escreverCampoRelatorio(s, 3, lista.cabecalho.mes);
        escreverCampoRelatorio(s, 4, lista.cabecalho.ano);
        escreverCampoRelatorio(s, 5, lista.cabecalho.texto.vista());
        for (int r = 1; r <= linhasPorFolha && i <= n; ++r, ++i) {
            escreverCampoRelatorio(s, 2 * r + 4, lista.cargos[i].codigo);
            escreverCampoRelatorio(s, 2 * r + 5, lista.cargos[i].nome.vista());
        }
        imprimirFolha(s, t, Densidade::simples, i <= n);
        if (i <= n) ++pagina;
    }
}

void relatorioResumo(Sistema& s, TrabalhoImpressao& t) {
    if (t.estado != impressaoEmOrdem) return;
    const ParametrosBalanceamento& p = s.parametros;
    selecionarModelo(s, modeloResumo);
    escreverCampoRelatorio(s, 1, s.linha.nomeLinha.vista());
    escreverCampoRelatorio(s, 2, p.dia);
    escreverCampoRelatorio(s, 3, p.mes);
    escreverCampoRelatorio(s, 4, p.ano);
    escreverCampoRelatorio(s, 5, p.texto.vista());
    EscritorRelatorio e(s);
    preencherResumo(e, 6, p, s.resultado);
    imprimirFolha(s, t, Densidade::simples, true);
}

void relatorioTotaisPessoal(Sistema& s, TrabalhoImpressao& t) {
    if (t.estado != impressaoEmOrdem) return;
    selecionarModelo(s, modeloTotais);
    EscritorRelatorio e(s);
    preencherTotaisPessoal(e, s.totaisPessoal);
    imprimirFolha(s, t, Densidade::simples, true);
}

void montarListaPessoal(const Sistema& s, ListaPessoalImpressao& lista) {
    lista.quantidade = 0;
    auto acrescentar = [&](const EntradaPessoal& e, OrigemPessoal origem) {
        if (lista.quantidade >= maxLinhasPessoalImpressao) return;
        lista.linhas[++lista.quantidade] = {e.codigoCargo, e.quantidade, origem};
    };
    const ResumoPessoal& r = s.resumoPessoal;
    const int diretos = std::min<int>(r.numEntradas, maxEntradasResumo);
    for (int i = 1; i <= diretos; ++i) acrescentar(r.entradas[i], OrigemPessoal::direto);
    linhasUsadas(s.tabelaNP, [&](const EntradaPessoal& e) { acrescentar(e, OrigemPessoal::np); });
    linhasUsadas(s.tabelaFaltas,
                 [&](const EntradaPessoal& e) { acrescentar(e, OrigemPessoal::faltas); });
}

void relatorioPessoal(Sistema& s, TrabalhoImpressao& t) {
    montarListaPessoal(s, t.listaPessoal);
    const ListaPessoalImpressao& lista = t.listaPessoal;
    const std::vector<LinhaPessoalImpressao> linhas(lista.linhas.begin(),
                                                    lista.linhas.begin() + lista.quantidade);
    listaPessoal(s, t, modeloPessoal, linhas, [&](int campo, const LinhaPessoalImpressao& l) {
        switch (l.origem) {
        case OrigemPessoal::direto: escreverNomeCargo(s, campo, l.codigoCargo); break;
        case OrigemPessoal::np: escreverCampoRelatorio(s, campo, rotuloNP); break;
        case OrigemPessoal::faltas: escreverCampoRelatorio(s, campo, rotuloFaltas); break;
        }
    });
}

void relatorioIndireto(Sistema& s, TrabalhoImpressao& t) {
    std::vector<EntradaPessoal> linhas;
    linhasUsadas(s.tabelaIndireto, [&](const EntradaPessoal& e) { linhas.push_back(e); });
    listaPessoal(s, t, modeloIndireto, linhas, [&](int campo, const EntradaPessoal& l) {
        escreverNomeCargo(s, campo, l.codigoCargo);
    });
}

void relatorioPostos(Sistema& s, TrabalhoImpressao& t) {
    const int n = std::min<int>(s.linha.numOperacoes, maxOperacoes);
    std::uint8_t pagina = 1;
    int i = 1;
    std::uint8_t postoAnterior = 0; // the station of the last row printed, on any page
    EscritorRelatorio e(s);
    while (i <= n && t.estado == impressaoEmOrdem) {
        selecionarModelo(s, modeloPostos);
        escreverCampoRelatorio(s, 1, pagina);
        int slot = 1;
        while (i <= n && slot <= linhasPorFolha) {
            const bool ultimaDoPosto =
                preencherLinhaPostos(e, 10 * slot - 8, s.resultado, i, n, postoAnterior);
            ++i;
            // Two slots left as the template has them close a station.
            slot += ultimaDoPosto ? 3 : 1;
        }
        imprimirFolha(s, t, Densidade::dupla, i <= n);
        if (i <= n) ++pagina;
    }
}

void relatorioBalanceamento(Sistema& s, TrabalhoImpressao& t) {
    const Configuracao& c = s.configuracao;
    relatorioResumo(s, t);
    if (t.estado == impressaoEmOrdem && c.imprimirOperacoes) relatorioLinha(s, t, false);
    if (t.estado == impressaoEmOrdem && c.imprimirTotaisPessoal) relatorioTotaisPessoal(s, t);
    if (t.estado == impressaoEmOrdem && c.imprimirResumoPessoal) {
        relatorioPessoal(s, t);
        if (t.estado == impressaoEmOrdem && s.editadoIndireto) relatorioIndireto(s, t);
    }
    if (t.estado == impressaoEmOrdem) relatorioPostos(s, t);
}

} // namespace korventa
