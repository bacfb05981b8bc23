// korventa-balancear --xlsx opened back as a spreadsheet program opens it: the zip's XML
// parts read by the test's own reader, the cells of each sheet checked against the
// stations worked by hand, numbers as numbers in the screens' decimals, texts in UTF-8, and
// the chart's series on the cells they name, with their cached values.
#include "ferramentas/saidas_teste.hpp"
#include "ferramentas/zip_teste.hpp"

#include <gmock/gmock.h>

#include <regex>

namespace korventa {
namespace {

using testing::HasSubstr;

// The format code of cell style `estilo` ("General" for the built-in 0).
std::string formato(const std::string& estilos, int estilo) {
    const std::regex xf("<xf numFmtId=\"([0-9]+)\"[^>]*xfId=\"0\"");
    const std::size_t celulas = estilos.find("<cellXfs");
    int k = 0;
    std::string id;
    for (auto it =
             std::sregex_iterator(estilos.begin() + static_cast<long>(celulas), estilos.end(), xf);
         it != std::sregex_iterator(); ++it, ++k) {
        if (k == estilo) id = (*it)[1];
    }
    if (id == "0") return "General";
    std::smatch m;
    const std::regex codigo("<numFmt numFmtId=\"" + id + "\" formatCode=\"([^\"]*)\"");
    return std::regex_search(estilos, m, codigo) ? std::string(m[1]) : "?";
}

class PastaTrabalho : public teste::DiretorioTeste {
protected:
    void SetUp() override {
        DiretorioTeste::SetUp();
        teste::gravarLinha(dir_ / "MONTAGEM-\xC3\x87\xC3\x83O.LIN", teste::linhaCadeia());
    }
    // The workbook's members, after a run that must succeed.
    std::map<std::string, std::string> pasta(const std::string& argumentos) {
        const teste::Execucao r = rodar(KORVENTA_BALANCEAR, argumentos + " --xlsx P.xlsx");
        EXPECT_EQ(r.codigo, 0) << r.erro;
        auto m = teste::lerZip(teste::lerTudo(dir_ / "P.xlsx"));
        EXPECT_FALSE(m.empty());
        return m;
    }
};

TEST_F(PastaTrabalho, postosLinhaPessoalEGrafico) {
    auto z = pasta("'MONTAGEM-\xC3\x87\xC3\x83O.LIN' --volume 10 --tempo 100 --tentativas 3");
    ASSERT_TRUE(z.count("xl/workbook.xml"));
    EXPECT_THAT(z["xl/workbook.xml"],
                HasSubstr("<sheets><sheet name=\"postos\" sheetId=\"1\" r:id=\"rId1\"/><sheet "
                          "name=\"linha\" sheetId=\"2\" r:id=\"rId2\"/><sheet name=\"pessoal\""));
    const std::string& textos = z["xl/sharedStrings.xml"];
    const std::string& estilos = z["xl/styles.xml"];

    // The stations, worked by hand: 4 + 5; 25 (three workers) + 3; 2 + 6, class E, zone 2 of
    // its first operation.
    auto postos = teste::celulas(z["xl/worksheets/sheet1.xml"], textos);
    EXPECT_EQ(postos["A1"].valor, "Postos da linha MONTAGEM-\xC3\x87\xC3\x83O");
    struct Linha {
        const char* posto;
        const char* operacoes;
        const char* zona;
        const char* classe;
        const char* cargo;
        const char* operadores;
        const char *tempo, *ocioso, *uso, *carga, *ociosoOperador;
    };
    const Linha esperadas[] = {
        {"1", "1, 2", "1", "P", "12", "1", "9", "1", "90", "9", "1"},
        {"2", "3, 4", "1", "P", "7", "3", "28", "2", "93.33", "9.333", "0.667"},
        {"3", "5, 6", "2", "E", "12", "1", "8", "2", "80", "8", "2"},
    };
    for (int i = 0; i < 3; ++i) {
        const Linha& e = esperadas[i];
        const std::string n = std::to_string(i + 3);
        SCOPED_TRACE("linha " + n);
        const std::vector<std::pair<std::string, std::string>> valores = {
            {"A", e.posto}, {"B", e.operacoes},  {"C", e.zona},           {"D", e.classe},
            {"E", e.cargo}, {"F", e.operadores}, {"G", e.tempo},          {"H", e.ocioso},
            {"I", e.uso},   {"J", e.carga},      {"K", e.ociosoOperador}, {"L", "10"}};
        for (const auto& [coluna, valor] : valores) {
            const teste::Celula& c = postos[coluna + n];
            EXPECT_EQ(c.valor, valor) << coluna;
            EXPECT_EQ(c.texto, coluna == "B" || coluna == "D") << coluna;
        }
        EXPECT_EQ(formato(estilos, postos["G" + n].estilo), "0.000");
        EXPECT_EQ(formato(estilos, postos["I" + n].estilo), "0.00");
        EXPECT_EQ(formato(estilos, postos["A" + n].estilo), "General");
    }
    EXPECT_EQ(postos.count("A6"), 0u);

    // The line's figures, label and value.
    auto linha = teste::celulas(z["xl/worksheets/sheet2.xml"], textos);
    std::map<std::string, std::string> figuras;
    for (int r = 3; r < 40; ++r) {
        const std::string n = std::to_string(r);
        if (linha.count("A" + n)) figuras[linha["A" + n].valor] = linha["B" + n].valor;
    }
    EXPECT_EQ(figuras["linha"], "MONTAGEM-\xC3\x87\xC3\x83O");
    EXPECT_EQ(figuras["tempoCiclo"], "10");
    EXPECT_EQ(figuras["numeroPostos"], "3");
    EXPECT_EQ(figuras["tempoGargalo"], "9.333");
    EXPECT_EQ(figuras["capacidade"], "10");
    EXPECT_EQ(figuras["eficiencia"], "90");
    EXPECT_EQ(figuras["atrasoBalanceamento"], "10");
    EXPECT_EQ(figuras["indiceSuavidade"], "1.374");

    // The staffing summary: job position 12 twice, 7 with three workers.
    auto pessoal = teste::celulas(z["xl/worksheets/sheet3.xml"], textos);
    EXPECT_EQ(pessoal["A3"].valor, "12");
    EXPECT_EQ(pessoal["B3"].valor, "2");
    EXPECT_EQ(pessoal["A4"].valor, "7");
    EXPECT_EQ(pessoal["B4"].valor, "3");
    EXPECT_EQ(pessoal["A5"].valor, "totalDireto");
    EXPECT_EQ(pessoal["B5"].valor, "5");

    // The chart: stacked columns of the load and the idle time per worker over the stations,
    // their values cached as the cells hold them, and the cycle time as the one red gridline.
    ASSERT_TRUE(z.count("xl/charts/chart1.xml"));
    const std::string& g = z["xl/charts/chart1.xml"];
    EXPECT_THAT(g, HasSubstr("<c:barDir val=\"col\"/><c:grouping val=\"stacked\"/>"));
    EXPECT_THAT(g, HasSubstr("<c:f>postos!$A$3:$A$5</c:f>"));
    EXPECT_THAT(g,
                HasSubstr("<c:f>postos!$J$3:$J$5</c:f><c:numCache><c:formatCode>General</"
                          "c:formatCode><c:ptCount val=\"3\"/><c:pt idx=\"0\"><c:v>9</c:v></"
                          "c:pt><c:pt idx=\"1\"><c:v>9.333</c:v></c:pt><c:pt idx=\"2\"><c:v>8<"));
    EXPECT_THAT(g, HasSubstr("<c:f>postos!$K$3:$K$5</c:f>"));
    EXPECT_THAT(g, HasSubstr("<c:v>carga por operador</c:v>"));
    EXPECT_THAT(g, HasSubstr("<c:majorGridlines><c:spPr><a:ln w=\"22225\"><a:solidFill><a:srgbClr "
                             "val=\"D01414\"/></a:solidFill><a:prstDash val=\"dash\"/>"));
    EXPECT_THAT(g, HasSubstr("<c:majorUnit val=\"10\"/>"));
    EXPECT_THAT(g, HasSubstr("<c:max val=\"12.5\"/><c:min val=\"0\"/>"));
    EXPECT_THAT(g, HasSubstr("Carga dos postos \xE2\x80\x94 linha MONTAGEM-\xC3\x87\xC3\x83O"));
    // The chart is drawn on the stations' sheet.
    EXPECT_THAT(z["xl/worksheets/_rels/sheet1.xml.rels"], HasSubstr("drawing1.xml"));
}

TEST_F(PastaTrabalho, varreduraUmaLinhaPorVolume) {
    // At volume 1 the cycle is 100; at 2, 50; operation 3 of 25 exceeds 60 cycles from
    // volume 241 on (a cycle under 25/60).
    auto z = pasta("'MONTAGEM-\xC3\x87\xC3\x83O.LIN' --tempo 100 --volumes 10:250:80");
    EXPECT_THAT(z["xl/workbook.xml"], HasSubstr("<sheet name=\"varredura\""));
    auto v = teste::celulas(z["xl/worksheets/sheet1.xml"], z["xl/sharedStrings.xml"]);
    EXPECT_EQ(v["A3"].valor, "10");
    EXPECT_EQ(v["B3"].valor, "10");
    EXPECT_EQ(v["C3"].valor, "3");
    EXPECT_EQ(v["G3"].valor, "5");
    EXPECT_EQ(v["I3"].valor, "90");
    EXPECT_EQ(v["A4"].valor, "90");
    EXPECT_EQ(v["A5"].valor, "170");
    EXPECT_EQ(v["A6"].valor, "250");
    EXPECT_EQ(v.count("B6"), 0u);
    EXPECT_EQ(v["L6"].valor, "ERRO - VOLUME DE PRODUCAO INCOMPATIVEL");
    EXPECT_TRUE(v["L6"].texto);
    const std::string& g = z["xl/charts/chart1.xml"];
    EXPECT_THAT(g, HasSubstr("<c:lineChart>"));
    for (const char* serie : {"varredura!$C$3:$C$6", "varredura!$G$3:$G$6", "varredura!$E$3:$E$6"})
        EXPECT_THAT(g, HasSubstr(serie));
}

} // namespace
} // namespace korventa
