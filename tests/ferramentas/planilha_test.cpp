// korventa-balancear --csv as a spreadsheet reads it: the file parsed by a CSV reader of
// the test's own and matched with the JSON of the same run, cell by cell; the texts in
// UTF-8 with their accents, a cell holding the separator or quotes quoted, a text that
// looks like a formula marked as a text.
#include "ferramentas/json_teste.hpp"
#include "ferramentas/saidas_teste.hpp"

#include <gmock/gmock.h>

#include <map>

namespace korventa {
namespace {

using teste::LeitorJson;
using teste::ValorJson;

using Registro = std::vector<std::string>;

// CSV with ';' between cells and '"' around cells that need it ("" for a quote inside).
std::vector<Registro> lerCsv(const std::string& t) {
    std::vector<Registro> r;
    Registro reg;
    std::string cel;
    bool aspas = false, algo = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (aspas) {
            if (c == '"' && i + 1 < t.size() && t[i + 1] == '"') {
                cel += '"';
                ++i;
            } else if (c == '"') {
                aspas = false;
            } else {
                cel += c;
            }
        } else if (c == '"') {
            aspas = true;
            algo = true;
        } else if (c == ';') {
            reg.push_back(cel);
            cel.clear();
            algo = true;
        } else if (c == '\n') {
            if (algo || !cel.empty()) reg.push_back(cel);
            r.push_back(reg);
            reg.clear();
            cel.clear();
            algo = false;
        } else {
            cel += c;
            algo = true;
        }
    }
    EXPECT_FALSE(aspas) << "unclosed quote";
    EXPECT_TRUE(reg.empty() && cel.empty()) << "no line end at the end";
    return r;
}

std::string comPonto(std::string s) {
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

class Planilha : public teste::DiretorioTeste {
protected:
    void SetUp() override {
        DiretorioTeste::SetUp();
        LinhaMontagem l = teste::linhaCadeia();
        // Peça cônica; "A" in code page 437.
        l.operacoes[1].descricao.atribuir("Pe\x87"
                                          "a c\x93nica; \"A\"");
        l.operacoes[4].descricao.atribuir("\x82 DEPOIS");
        l.operacoes[3].descricao.atribuir("=1+1");
        l.operacoes[1].referencia = 101;
        teste::gravarLinha(dir_ / "CADEIA.LIN", l);
    }
};

TEST_F(Planilha, lidaDeVoltaIgualAoJson) {
    const teste::Execucao r =
        rodar(KORVENTA_BALANCEAR, "CADEIA.LIN --volume 10 --tempo 100 --tentativas 3 --csv p.csv");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    ValorJson j;
    ASSERT_TRUE(LeitorJson(r.saida).ler(j)) << r.saida;
    const std::string texto = teste::lerTudo(dir_ / "p.csv");
    // The byte-order mark first, for a spreadsheet opened by a double click.
    ASSERT_EQ(texto.substr(0, 3), "\xEF\xBB\xBF");
    const std::vector<Registro> csv = lerCsv(texto.substr(3));
    ASSERT_GE(csv.size(), 3u);

    // The line's figures as key and value pairs after the comment mark.
    const Registro& cab = csv[0];
    ASSERT_EQ(cab[0], "#");
    std::map<std::string, std::string> figuras;
    for (std::size_t k = 1; k + 1 < cab.size(); k += 2) figuras[cab[k]] = cab[k + 1];
    EXPECT_EQ(figuras["linha"], "CADEIA");
    for (const char* chave :
         {"volumeProducao", "tempoDisponivel", "tentativas", "numeroPostos", "capacidade"}) {
        EXPECT_EQ(figuras[chave], std::to_string(j.membro(chave)->inteiro())) << chave;
    }
    for (const char* chave : {"tempoCiclo", "tempoGargalo", "conteudoTrabalho", "eficiencia",
                              "atrasoBalanceamento", "indiceSuavidade"}) {
        EXPECT_THAT(figuras[chave], testing::HasSubstr(",")) << chave; // a decimal comma
        EXPECT_EQ(comPonto(figuras[chave]), j.membro(chave)->texto) << chave;
    }

    EXPECT_EQ(csv[1], (Registro{"posto", "operacao", "descricao", "codigoCargo", "operadores",
                                "classe", "referencia", "tempo", "ociosidade", "aproveitamento",
                                "zona", "tempoPosto"}));
    // The rows: the JSON's stations in order, each station's figures in its last row.
    std::size_t linhaCsv = 2;
    for (const ValorJson& p : j.membro("postos")->itens) {
        const auto& ops = p.membro("operacoes")->itens;
        for (std::size_t k = 0; k < ops.size(); ++k, ++linhaCsv) {
            ASSERT_LT(linhaCsv, csv.size());
            const Registro& row = csv[linhaCsv];
            SCOPED_TRACE("csv row " + std::to_string(linhaCsv + 1));
            ASSERT_EQ(row.size(), 12u);
            EXPECT_EQ(row[0], std::to_string(p.membro("posto")->inteiro()));
            EXPECT_EQ(row[1], std::to_string(ops[k].inteiro()));
            const bool ultima = k + 1 == ops.size();
            EXPECT_EQ(row[3], ultima ? std::to_string(p.membro("codigoCargo")->inteiro()) : "");
            EXPECT_EQ(row[4], ultima ? std::to_string(p.membro("operadores")->inteiro()) : "");
            EXPECT_EQ(row[5], ultima ? p.membro("classe")->texto : "");
            EXPECT_EQ(comPonto(row[8]), ultima ? p.membro("ociosidade")->texto : "");
            EXPECT_EQ(comPonto(row[9]), ultima ? p.membro("aproveitamento")->texto : "");
            EXPECT_EQ(row[10], ultima ? std::to_string(p.membro("zona")->inteiro()) : "");
            EXPECT_EQ(comPonto(row[11]), ultima ? p.membro("tempoPosto")->texto : "");
        }
    }
    // Operation 1 with its accents and its separator, whole in one cell; times as the
    // line tool writes them.
    EXPECT_EQ(csv[2][2], "Pe\xC3\xA7"
                         "a c\xC3\xB4nica; \"A\"");
    EXPECT_EQ(csv[2][6], "101");
    EXPECT_EQ(csv[2][7], "4,000");
    EXPECT_EQ(csv[5][2], "\xC3\xA9 DEPOIS");
    EXPECT_EQ(csv[4][7], "25,000");
    EXPECT_EQ(csv[4][2], "'=1+1"); // a text, not a formula

    // Then a blank row and the staffing summary, with the JSON's entries and total.
    ASSERT_LT(linhaCsv, csv.size());
    EXPECT_TRUE(csv[linhaCsv].empty());
    ASSERT_GE(csv.size(), linhaCsv + 3);
    EXPECT_EQ(csv[linhaCsv + 1], (Registro{"#", "resumoPessoal"}));
    EXPECT_EQ(csv[linhaCsv + 2], (Registro{"codigoCargo", "quantidade"}));
    std::size_t e = linhaCsv + 3;
    for (const ValorJson& p : j.membro("resumoPessoal")->itens) {
        ASSERT_LT(e, csv.size());
        EXPECT_EQ(csv[e++], (Registro{std::to_string(p.membro("codigoCargo")->inteiro()),
                                      std::to_string(p.membro("quantidade")->inteiro())}));
    }
    ASSERT_EQ(e + 1, csv.size());
    EXPECT_EQ(csv[e],
              (Registro{"totalDireto", std::to_string(j.membro("totalDireto")->inteiro())}));
}

// The spreadsheet goes where the other outputs of the tools go: through a link into the
// file it names, straight into /dev/stdout after the JSON.
TEST_F(Planilha, porUmElo) {
    ASSERT_EQ(rodar(KORVENTA_BALANCEAR, "CADEIA.LIN --volume 10 --csv direto.csv").codigo, 0);
    std::ofstream(dir_ / "alvo.csv") << "velho\n";
    std::filesystem::create_symlink("alvo.csv", dir_ / "elo.csv");
    const teste::Execucao r = rodar(KORVENTA_BALANCEAR, "CADEIA.LIN --volume 10 --csv elo.csv");
    ASSERT_EQ(r.codigo, 0) << r.erro;
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "elo.csv"));
    EXPECT_EQ(teste::lerTudo(dir_ / "alvo.csv"), teste::lerTudo(dir_ / "direto.csv"));
    const teste::Execucao s = rodar(KORVENTA_BALANCEAR, "CADEIA.LIN --volume 10 --csv /dev/stdout");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_TRUE(s.saida.starts_with(teste::lerTudo(dir_ / "direto.csv"))) << s.saida;
}

} // namespace
} // namespace korventa
