#include "balancear/pasta_trabalho.hpp"

#include "balanceamento/indicadores_linha.hpp"
#include "linha/csv_linha.hpp"
#include "plataforma/arquivo_memoria.hpp"

#include <xlsxwriter.h>

#include <cmath>
#include <functional>
#include <string>

namespace korventa::balancear {

namespace {

// A value as the screens show it, `decimais` places.
double arredondado(Real48 r, int decimais) {
    return std::stod(r.texto(decimais));
}

struct Formatos {
    lxw_format* titulo = nullptr;
    lxw_format* cabecalho = nullptr;
    lxw_format* tempo = nullptr;      // 3 decimals
    lxw_format* percentual = nullptr; // 2 decimals
};

Formatos criarFormatos(lxw_workbook* w) {
    Formatos f;
    f.titulo = workbook_add_format(w);
    format_set_bold(f.titulo);
    format_set_font_size(f.titulo, 13);
    f.cabecalho = workbook_add_format(w);
    format_set_bold(f.cabecalho);
    format_set_bottom(f.cabecalho, LXW_BORDER_THIN);
    f.tempo = workbook_add_format(w);
    format_set_num_format(f.tempo, "0.000");
    f.percentual = workbook_add_format(w);
    format_set_num_format(f.percentual, "0.00");
    return f;
}

void cabecalhos(lxw_worksheet* s, lxw_row_t linha, const std::vector<const char*>& nomes,
                const Formatos& f) {
    for (std::size_t c = 0; c < nomes.size(); ++c)
        worksheet_write_string(s, linha, static_cast<lxw_col_t>(c), nomes[c], f.cabecalho);
}

// Builds the workbook through `montar` into memory and gives its bytes.
bool construir(const std::function<void(lxw_workbook*)>& montar, std::vector<std::uint8_t>& bytes,
               std::string& erro) {
    // The library writes its zip to a named file: one in memory, read back whole, so that
    // the workbook reaches its destination through the platform like every other output.
    plataforma::ArquivoMemoria arquivo;
    if (!arquivo.aberto()) {
        erro = "sem memoria para a pasta de trabalho";
        return false;
    }
    lxw_workbook* w = workbook_new(arquivo.nome().c_str());
    if (w == nullptr) {
        erro = "a pasta de trabalho nao pode ser criada";
        return false;
    }
    montar(w);
    const lxw_error e = workbook_close(w);
    if (e != LXW_NO_ERROR) {
        erro = std::string("a pasta de trabalho nao pode ser montada: ") + lxw_strerror(e);
        return false;
    }
    if (!arquivo.ler(bytes)) {
        erro = "a pasta de trabalho nao pode ser lida da memoria";
        return false;
    }
    return true;
}

// A sheet printed landscape, as wide as the page, as long as it needs.
void imprimirNumaLargura(lxw_worksheet* s) {
    worksheet_set_landscape(s);
    worksheet_set_paper(s, 9); // A4
    worksheet_fit_to_pages(s, 1, 0);
}

// Pairs of a label and a value, from row `linha` of columns A and B.
class Figuras {
public:
    Figuras(lxw_worksheet* s, lxw_row_t linha, const Formatos& f) : s_(s), linha_(linha), f_(f) {}
    void texto(const char* nome, const std::string& valor) {
        worksheet_write_string(s_, linha_, 0, nome, nullptr);
        worksheet_write_string(s_, linha_++, 1, valor.c_str(), nullptr);
    }
    void inteiro(const char* nome, long valor) {
        worksheet_write_string(s_, linha_, 0, nome, nullptr);
        worksheet_write_number(s_, linha_++, 1, static_cast<double>(valor), nullptr);
    }
    void real(const char* nome, Real48 valor, int decimais) {
        worksheet_write_string(s_, linha_, 0, nome, nullptr);
        worksheet_write_number(s_, linha_++, 1, arredondado(valor, decimais),
                               decimais == 2 ? f_.percentual : f_.tempo);
    }

private:
    lxw_worksheet* s_;
    lxw_row_t linha_;
    const Formatos& f_;
};

void montarBalanceamento(lxw_workbook* w, const Balanceamento& b) {
    const LinhaMontagem& linha = *b.linha;
    const ParametrosBalanceamento& par = *b.parametros;
    const ExecucaoBalanceamento& ex = *b.execucao;
    const ResultadoBalanceamento& res = *b.resultado;
    const ResumoPessoal& resumo = *b.resumo;
    const IndicadoresLinha ind = calcularIndicadores(linha, res);
    const Formatos f = criarFormatos(w);
    const std::string nome(b.nomeLinha);

    // The stations, one a row from row 3 (1-based), their figures from the last row of each.
    lxw_worksheet* postos = workbook_add_worksheet(w, "postos");
    worksheet_write_string(postos, 0, 0, ("Postos da linha " + nome).c_str(), f.titulo);
    cabecalhos(postos, 1,
               {"posto", "operacoes", "zona", "classe", "codigoCargo", "operadores", "tempoPosto",
                "ociosidade", "aproveitamento", "carga por operador", "ociosidade por operador",
                "tempo de ciclo"},
               f);
    const double ciclo = arredondado(ex.tempoCiclo, 3);
    lxw_row_t r = 2;
    std::size_t k = 0;
    std::string operacoes;
    for (int j = 1; j <= linha.numOperacoes && k < ind.postos.size(); ++j) {
        const LinhaResultado& l = res.linhas[static_cast<std::size_t>(j)];
        if (!operacoes.empty()) operacoes += ", ";
        operacoes += std::to_string(l.operacao);
        if (l.operadores == 0) continue;
        const IndicadoresPosto& p = ind.postos[k++];
        worksheet_write_number(postos, r, 0, p.posto, nullptr);
        worksheet_write_string(postos, r, 1, operacoes.c_str(), nullptr);
        worksheet_write_number(postos, r, 2, p.zona, nullptr);
        worksheet_write_string(postos, r, 3, utf8DeCp437(l.classe.vista()).c_str(), nullptr);
        worksheet_write_number(postos, r, 4, l.codigoCargo, nullptr);
        worksheet_write_number(postos, r, 5, l.operadores, nullptr);
        worksheet_write_number(postos, r, 6, arredondado(p.tempoPosto, 3), f.tempo);
        worksheet_write_number(postos, r, 7, arredondado(l.ociosidade, 3), f.tempo);
        worksheet_write_number(postos, r, 8, arredondado(l.aproveitamento, 2), f.percentual);
        const Real48 operadores = Real48::deInteiro(l.operadores);
        worksheet_write_number(postos, r, 9, arredondado(p.cargaOperador, 3), f.tempo);
        worksheet_write_number(postos, r, 10, arredondado(l.ociosidade / operadores, 3), f.tempo);
        worksheet_write_number(postos, r, 11, ciclo, f.tempo);
        operacoes.clear();
        ++r;
    }
    worksheet_set_column(postos, 1, 1, 24, nullptr);
    worksheet_set_column(postos, 4, 5, 13, nullptr);
    worksheet_set_column(postos, 6, 8, 15, nullptr);
    worksheet_set_column(postos, 9, 10, 23, nullptr);
    worksheet_set_column(postos, 11, 11, 15, nullptr);
    imprimirNumaLargura(postos);

    if (r > 2) {
        const lxw_row_t ultima = r - 1;
        lxw_chart* grafico = workbook_add_chart(w, LXW_CHART_COLUMN_STACKED);
        const std::string tituloGrafico = "Carga dos postos \xE2\x80\x94 linha " + nome;
        chart_title_set_name(grafico, tituloGrafico.c_str());
        const std::pair<lxw_col_t, lxw_color_t> series[] = {{9, 0x4F81BD}, {10, 0xD9D9D9}};
        for (const auto& [coluna, cor] : series) {
            lxw_chart_series* s = chart_add_series(grafico, nullptr, nullptr);
            chart_series_set_categories(s, "postos", 2, 0, ultima, 0);
            chart_series_set_values(s, "postos", 2, coluna, ultima, coluna);
            chart_series_set_name_range(s, "postos", 1, coluna);
            lxw_chart_fill preenchimento{};
            preenchimento.color = cor;
            chart_series_set_fill(s, &preenchimento);
        }
        chart_set_series_gap(grafico, 60);
        chart_axis_set_name(grafico->x_axis, "posto");
        chart_axis_set_name(grafico->y_axis, "tempo por operador");
        // One major gridline, at the cycle: the axis runs to a quarter above it.
        chart_axis_set_min(grafico->y_axis, 0);
        chart_axis_set_max(grafico->y_axis, ciclo * 1.25);
        chart_axis_set_major_unit(grafico->y_axis, ciclo);
        chart_axis_set_num_format(grafico->y_axis, "0.000");
        lxw_chart_line linhaCiclo{};
        linhaCiclo.color = 0xD01414;
        linhaCiclo.width = 1.75;
        linhaCiclo.dash_type = LXW_CHART_LINE_DASH_DASH;
        chart_axis_major_gridlines_set_visible(grafico->y_axis, LXW_TRUE);
        chart_axis_major_gridlines_set_line(grafico->y_axis, &linhaCiclo);
        chart_legend_set_position(grafico, LXW_CHART_LEGEND_BOTTOM);
        lxw_chart_options opcoes{};
        opcoes.x_scale = 2.4;
        opcoes.y_scale = 1.8;
        worksheet_insert_chart_opt(postos, r + 1, 0, grafico, &opcoes);
    }

    // The line's figures.
    lxw_worksheet* linhaFolha = workbook_add_worksheet(w, "linha");
    worksheet_write_string(linhaFolha, 0, 0, ("Linha " + nome).c_str(), f.titulo);
    worksheet_set_column(linhaFolha, 0, 0, 22, nullptr);
    Figuras fig(linhaFolha, 2, f);
    fig.texto("linha", nome);
    fig.inteiro("numOperacoes", linha.numOperacoes);
    fig.inteiro("volumeProducao", par.volumeProducao);
    fig.inteiro("tempoDisponivel", par.tempoDisponivel);
    fig.inteiro("tentativas", b.tentativas ? *b.tentativas : par.tentativas);
    fig.real("tempoCiclo", ex.tempoCiclo, 3);
    fig.inteiro("numeroPostos", ex.numeroPostos);
    fig.inteiro("limiteInferior", b.limiteInferior);
    fig.texto("otimo", b.otimo ? "sim" : "nao");
    fig.texto("metodo", std::string(b.metodo));
    fig.real("tempoGargalo", res.tempoGargalo, 3);
    fig.inteiro("capacidade", res.capacidade);
    fig.real("conteudoTrabalho", res.conteudoTrabalho, 3);
    fig.real("eficiencia", ind.eficiencia, 3);
    fig.real("atrasoBalanceamento", ind.atrasoBalanceamento, 3);
    fig.real("indiceSuavidade", ind.indiceSuavidade, 3);

    // The staffing summary: the direct workers per job position.
    lxw_worksheet* pessoal = workbook_add_worksheet(w, "pessoal");
    worksheet_write_string(pessoal, 0, 0, "Resumo de pessoal direto", f.titulo);
    cabecalhos(pessoal, 1, {"codigoCargo", "quantidade"}, f);
    lxw_row_t rp = 2;
    for (int e = 1; e <= resumo.numEntradas; ++e) {
        const EntradaPessoal& p = resumo.entradas[static_cast<std::size_t>(e)];
        worksheet_write_number(pessoal, rp, 0, p.codigoCargo, nullptr);
        worksheet_write_number(pessoal, rp++, 1, p.quantidade, nullptr);
    }
    worksheet_write_string(pessoal, rp, 0, "totalDireto", f.cabecalho);
    worksheet_write_number(pessoal, rp, 1, resumo.totalDireto, nullptr);
    worksheet_set_column(pessoal, 0, 1, 14, nullptr);
}

void montarVarredura(lxw_workbook* w, const Varredura& v) {
    const Formatos f = criarFormatos(w);
    const std::string nome(v.nomeLinha);
    lxw_worksheet* s = workbook_add_worksheet(w, "varredura");
    worksheet_write_string(s, 0, 0, ("Volumes da linha " + nome).c_str(), f.titulo);
    cabecalhos(s, 1,
               {"volume", "tempoCiclo", "postos", "postosHeuristica", "limiteInferior", "otimo",
                "operadores", "capacidade", "eficiencia", "atrasoBalanceamento", "indiceSuavidade",
                "recusa"},
               f);
    lxw_row_t r = 2;
    for (const PontoVarredura& p : v.pontos) {
        worksheet_write_number(s, r, 0, p.volume, nullptr);
        if (p.heuristica != ResultadoExecucao::concluida) {
            worksheet_write_string(s, r++, 11, p.recusa.c_str(), nullptr);
            continue;
        }
        worksheet_write_number(s, r, 1, arredondado(p.tempoCiclo, 3), f.tempo);
        worksheet_write_number(s, r, 2, p.postos, nullptr);
        worksheet_write_number(s, r, 3, p.postosHeuristica, nullptr);
        worksheet_write_number(s, r, 4, p.limiteInferior, nullptr);
        worksheet_write_string(s, r, 5, p.otimo ? "sim" : "nao", nullptr);
        worksheet_write_number(s, r, 6, p.operadores, nullptr);
        worksheet_write_number(s, r, 7, p.capacidade, nullptr);
        worksheet_write_number(s, r, 8, arredondado(p.eficiencia, 3), f.tempo);
        worksheet_write_number(s, r, 9, arredondado(p.atrasoBalanceamento, 3), f.tempo);
        worksheet_write_number(s, r, 10, arredondado(p.indiceSuavidade, 3), f.tempo);
        ++r;
    }
    worksheet_set_column(s, 1, 10, 11, nullptr);
    worksheet_set_column(s, 3, 3, 16, nullptr);
    worksheet_set_column(s, 9, 10, 19, nullptr);
    imprimirNumaLargura(s);
    if (r == 2) return;
    const lxw_row_t ultima = r - 1;
    lxw_chart* grafico = workbook_add_chart(w, LXW_CHART_LINE);
    const std::string titulo = "Postos e operadores por volume \xE2\x80\x94 linha " + nome;
    chart_title_set_name(grafico, titulo.c_str());
    for (const lxw_col_t coluna : {lxw_col_t{2}, lxw_col_t{6}, lxw_col_t{4}}) {
        lxw_chart_series* serie = chart_add_series(grafico, nullptr, nullptr);
        chart_series_set_categories(serie, "varredura", 2, 0, ultima, 0);
        chart_series_set_values(serie, "varredura", 2, coluna, ultima, coluna);
        chart_series_set_name_range(serie, "varredura", 1, coluna);
    }
    chart_axis_set_name(grafico->x_axis, "volume");
    chart_axis_set_name(grafico->y_axis, "postos, operadores");
    chart_legend_set_position(grafico, LXW_CHART_LEGEND_BOTTOM);
    lxw_chart_options opcoes{};
    opcoes.x_scale = 1.6;
    opcoes.y_scale = 1.4;
    worksheet_insert_chart_opt(s, 1, 13, grafico, &opcoes);
    worksheet_set_column(s, 12, 12, 2, nullptr);
}

} // namespace

bool pastaBalanceamento(const Balanceamento& b, std::vector<std::uint8_t>& bytes,
                        std::string& erro) {
    return construir([&](lxw_workbook* w) { montarBalanceamento(w, b); }, bytes, erro);
}

bool pastaVarredura(const Varredura& v, std::vector<std::uint8_t>& bytes, std::string& erro) {
    return construir([&](lxw_workbook* w) { montarVarredura(w, v); }, bytes, erro);
}

} // namespace korventa::balancear
