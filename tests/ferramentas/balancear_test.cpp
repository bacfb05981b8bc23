// korventa-balancear and korventa-importar as a user runs them: each case in a fresh
// directory, the binary started by the shell, its exit code, standard output and error.
#include "ferramentas/json_teste.hpp"

#include "balanceamento/heuristica.hpp"
#include "balanceamento/resultado.hpp"
#include "casos_nomeados.hpp"
#include "config/configuracao.hpp"
#include "linha/formato_linha.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace korventa {
namespace {

namespace fs = std::filesystem;
using teste::LeitorJson;
using teste::ValorJson;
using testing::HasSubstr;

struct Saida {
    int codigo = -1;
    std::string saida;
    std::string erro;
};

std::string lerArquivo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void gravar(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(p, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

struct Op {
    std::uint16_t cargo;
    const char* classe;
    std::uint8_t zona;
    std::uint8_t alternativa;
    int tempo;
    std::vector<std::uint8_t> precedencias;
};

std::vector<std::uint8_t> imagem(const std::vector<Op>& ops) {
    auto linha = std::make_unique<LinhaMontagem>();
    linha->cabecalho.dia = 3;
    linha->cabecalho.mes = 4;
    linha->cabecalho.ano = 95;
    for (std::size_t i = 0; i < ops.size(); ++i) {
        Operacao& o = linha->operacoes[i + 1];
        o.descricao.atribuir("OPERACAO " + std::to_string(i + 1));
        o.codigoCargo = ops[i].cargo;
        o.classe.atribuir(ops[i].classe);
        o.zona = ops[i].zona;
        o.zonaAlternativa = ops[i].alternativa;
        o.referencia = static_cast<std::uint16_t>(100 + i + 1);
        o.tempo = Real48::deInteiro(ops[i].tempo);
        o.numPrecedencias = static_cast<std::uint8_t>(ops[i].precedencias.size());
        for (std::size_t k = 0; k < ops[i].precedencias.size(); ++k)
            o.precedencias[k + 1] = ops[i].precedencias[k];
    }
    return imagemLinha(linha->cabecalho, linha->operacoes, static_cast<int>(ops.size()));
}

// A chain, so that every trial makes the same stations, whatever the draws: with a cycle
// of 10, operations 1 and 2 fill station 1; operation 3 (25, three workers, 5 left for the
// last) opens station 2 and 4 joins it; 5 is of another class and opens station 3, and 6
// joins it through its alternative zone.
const std::vector<Op> linhaCadeia = {
    {12, "P", 1, 0, 4, {}}, {7, "P", 1, 0, 5, {1}},  {7, "P", 1, 0, 25, {2}},
    {3, "P", 1, 0, 3, {3}}, {12, "E", 1, 0, 2, {4}}, {12, "E", 2, 1, 6, {5}},
};

class Ferramentas : public testing::Test {
protected:
    void SetUp() override {
        char modelo[] = "/tmp/korventa-ferramentas-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        dir_ = modelo;
        gravar(dir_ / "LINHA.LIN", imagem(linhaCadeia));
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(dir_, e);
    }

    Saida rodar(const char* programa, const std::string& argumentos) const {
        std::string comando = "cd '";
        comando += dir_.string();
        comando += "' && '";
        comando += programa;
        comando += "' ";
        comando += argumentos;
        comando += " >saida.txt 2>erro.txt";
        const int estado = std::system(comando.c_str());
        Saida s;
        s.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        s.saida = lerArquivo(dir_ / "saida.txt");
        s.erro = lerArquivo(dir_ / "erro.txt");
        return s;
    }
    Saida balancear(const std::string& argumentos) const {
        return rodar(KORVENTA_BALANCEAR, argumentos);
    }
    Saida importar(const std::string& argumentos) const {
        return rodar(KORVENTA_IMPORTAR, argumentos);
    }
    static std::string dados(const std::string& nome) {
        std::string r = "'";
        r += KORVENTA_DADOS_FERRAMENTAS;
        r += "/";
        r += nome;
        r += "'";
        return r;
    }

    fs::path dir_;
};

ValorJson lerJson(const std::string& s) {
    ValorJson v;
    EXPECT_TRUE(LeitorJson(s).ler(v)) << s;
    return v;
}

std::vector<long> inteiros(const ValorJson& lista) {
    std::vector<long> r;
    for (const ValorJson& v : lista.itens) r.push_back(v.inteiro());
    return r;
}

TEST_F(Ferramentas, jsonDeUmaLinhaPequenaCampoACampo) {
    const Saida s = balancear("LINHA.LIN --volume 10 --tempo 100 --tentativas 3");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_EQ(s.erro, "");
    const ValorJson j = lerJson(s.saida);
    ASSERT_EQ(j.tipo, ValorJson::Tipo::objeto);
    EXPECT_EQ(j.chaves(), (std::vector<std::string>{
                              "linha",           "numOperacoes",        "volumeProducao",
                              "tempoDisponivel", "tentativas",          "tempoCiclo",
                              "numeroPostos",    "limiteInferior",      "otimo",
                              "metodo",          "sequencia",           "postos",
                              "tempoGargalo",    "capacidade",          "conteudoTrabalho",
                              "eficiencia",      "atrasoBalanceamento", "indiceSuavidade",
                              "resumoPessoal",   "totalDireto"}));
    EXPECT_EQ(j.membro("linha")->texto, "LINHA");
    EXPECT_EQ(j.membro("numOperacoes")->inteiro(), 6);
    EXPECT_EQ(j.membro("volumeProducao")->inteiro(), 10);
    EXPECT_EQ(j.membro("tempoDisponivel")->inteiro(), 100);
    EXPECT_EQ(j.membro("tentativas")->inteiro(), 3);
    EXPECT_EQ(j.membro("tempoCiclo")->tipo, ValorJson::Tipo::texto);
    EXPECT_EQ(j.membro("tempoCiclo")->texto, "10.000");
    EXPECT_EQ(j.membro("numeroPostos")->inteiro(), 3);
    // Shares of 25 on a cycle of 10, two classes: no fewer than 3, so 3 are the fewest.
    EXPECT_EQ(j.membro("limiteInferior")->inteiro(), 3);
    EXPECT_EQ(j.membro("otimo")->tipo, ValorJson::Tipo::booleano);
    EXPECT_TRUE(j.membro("otimo")->booleano);
    EXPECT_EQ(j.membro("metodo")->texto, "heuristica");

    std::vector<std::vector<long>> sequencia;
    for (const ValorJson& par : j.membro("sequencia")->itens) sequencia.push_back(inteiros(par));
    EXPECT_EQ(sequencia,
              (std::vector<std::vector<long>>{{1, 1}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 6}}));

    struct Posto {
        long posto;
        std::vector<long> operacoes;
        long cargo;
        long operadores;
        const char* classe;
        long zona;
        const char* tempoPosto;
        const char* ociosidade;
        const char* aproveitamento;
    };
    const Posto esperados[] = {
        // The largest job position of the station; T = 9 of one cycle.
        {1, {1, 2}, 12, 1, "P", 1, "9.000", "1.000", "90.00"},
        // Three workers for 28 of three cycles.
        {2, {3, 4}, 7, 3, "P", 1, "28.000", "2.000", "93.33"},
        {3, {5, 6}, 12, 1, "E", 1, "8.000", "2.000", "80.00"},
    };
    const ValorJson& postos = *j.membro("postos");
    ASSERT_EQ(postos.itens.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ValorJson& p = postos.itens[i];
        const Posto& e = esperados[i];
        SCOPED_TRACE("posto " + std::to_string(e.posto));
        EXPECT_EQ(p.chaves(), (std::vector<std::string>{
                                  "posto", "operacoes", "codigoCargo", "operadores", "classe",
                                  "zona", "tempoPosto", "ociosidade", "aproveitamento"}));
        EXPECT_EQ(p.membro("posto")->inteiro(), e.posto);
        EXPECT_EQ(inteiros(*p.membro("operacoes")), e.operacoes);
        EXPECT_EQ(p.membro("codigoCargo")->inteiro(), e.cargo);
        EXPECT_EQ(p.membro("operadores")->inteiro(), e.operadores);
        EXPECT_EQ(p.membro("classe")->texto, e.classe);
        EXPECT_EQ(p.membro("zona")->inteiro(), e.zona);
        EXPECT_EQ(p.membro("tempoPosto")->texto, e.tempoPosto);
        EXPECT_EQ(p.membro("ociosidade")->texto, e.ociosidade);
        EXPECT_EQ(p.membro("aproveitamento")->texto, e.aproveitamento);
    }
    // The bottleneck is station 2, 28 over 3 workers; 100 / 9.333 pieces, fraction dropped.
    EXPECT_EQ(j.membro("tempoGargalo")->texto, "9.333");
    EXPECT_EQ(j.membro("capacidade")->inteiro(), 10);
    EXPECT_EQ(j.membro("conteudoTrabalho")->texto, "45.000");
    // 45 of work over 5 workers' cycles of 10; loads per worker 9, 9.333 and 8:
    // sqrt(0.333^2 + 0 + 1.333^2).
    EXPECT_EQ(j.membro("eficiencia")->texto, "90.000");
    EXPECT_EQ(j.membro("atrasoBalanceamento")->texto, "10.000");
    EXPECT_EQ(j.membro("indiceSuavidade")->texto, "1.374");
    const ValorJson& resumo = *j.membro("resumoPessoal");
    ASSERT_EQ(resumo.itens.size(), 2u);
    EXPECT_EQ(resumo.itens[0].chaves(), (std::vector<std::string>{"codigoCargo", "quantidade"}));
    EXPECT_EQ(resumo.itens[0].membro("codigoCargo")->inteiro(), 12);
    EXPECT_EQ(resumo.itens[0].membro("quantidade")->inteiro(), 2);
    EXPECT_EQ(resumo.itens[1].membro("codigoCargo")->inteiro(), 7);
    EXPECT_EQ(resumo.itens[1].membro("quantidade")->inteiro(), 3);
    EXPECT_EQ(j.membro("totalDireto")->inteiro(), 5);
}

struct CasoSaida {
    const char* nome;
    const char* argumentos;
    int codigo;
    const char* erro; // a part of standard error
};

using teste::PrintTo;

class CodigosSaida : public Ferramentas, public testing::WithParamInterface<CasoSaida> {
protected:
    void SetUp() override {
        Ferramentas::SetUp();
        // 1 after 2 after 1.
        gravar(dir_ / "CICLO.LIN", imagem({{1, "P", 1, 0, 1, {2}}, {1, "P", 1, 0, 1, {1}}}));
        // 3 after 1 and 2, 2 after 1.
        gravar(dir_ / "IMPLICITA.LIN",
               imagem({{1, "P", 1, 0, 1, {}}, {1, "P", 1, 0, 1, {1}}, {1, "P", 1, 0, 1, {1, 2}}}));
        gravar(dir_ / "TEMPO0.LIN", imagem({{1, "P", 1, 0, 1, {}}, {1, "P", 1, 0, 0, {1}}}));
        gravar(dir_ / "VAZIA.LIN", imagem({}));
        gravar(dir_ / "CURTA.LIN", std::vector<std::uint8_t>(20, 0));
        fs::create_directory(dir_ / "DIR.LIN");
    }
};

TEST_P(CodigosSaida, codigoEMensagem) {
    const CasoSaida& c = GetParam();
    const Saida s = balancear(c.argumentos);
    EXPECT_EQ(s.codigo, c.codigo) << s.erro;
    EXPECT_THAT(s.erro, HasSubstr(c.erro));
    if (c.codigo != 0) {
        EXPECT_EQ(s.saida, "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balancear, CodigosSaida,
    testing::Values(
        CasoSaida{"balanceada", "LINHA.LIN --volume 10", 0, ""},
        CasoSaida{"comIgual", "LINHA.LIN --volume=10 --tentativas=2", 0, ""},
        CasoSaida{"semArgumentos", "", 2, "falta o arquivo de linha"},
        CasoSaida{"semVolume", "LINHA.LIN", 2, "falta --volume"},
        CasoSaida{"volumeEVolumes", "LINHA.LIN --volume 1 --volumes 1:2", 2,
                  "--volume e --volumes nao valem juntos"},
        CasoSaida{"volumeEPostos", "LINHA.LIN --volume 1 --postos 2", 2,
                  "--volume e --postos nao valem juntos"},
        CasoSaida{"volumesEPostos", "LINHA.LIN --volumes 1:2 --postos 2", 2,
                  "--volumes e --postos nao valem juntos"},
        CasoSaida{"volumesPassoZero", "LINHA.LIN --volumes 10:20:0", 2,
                  "--volumes quer V1:V2 ou V1:V2:PASSO"},
        CasoSaida{"volumesInvertidos", "LINHA.LIN --volumes 20:10", 2,
                  "--volumes quer V1:V2 ou V1:V2:PASSO, V1 e V2 de 1 a 65535 com V1 <= V2"},
        CasoSaida{"volumesDeZero", "LINHA.LIN --volumes 0:10", 2, "--volumes quer"},
        CasoSaida{"volumesSemFim", "LINHA.LIN --volumes 10", 2, "--volumes quer"},
        CasoSaida{"volumesDemais", "LINHA.LIN --volumes 1:2:3:4", 2, "--volumes quer"},
        CasoSaida{"volumesTexto", "LINHA.LIN --volumes a:b", 2, "--volumes quer"},
        CasoSaida{"volumesRepetido", "LINHA.LIN --volumes 1:2 --volumes 1:2", 2,
                  "opcao repetida --volumes"},
        CasoSaida{"varredura", "LINHA.LIN --volumes 5:20:5", 0, ""},
        CasoSaida{"volumeSemValor", "LINHA.LIN --volume", 2, "falta o valor de --volume"},
        CasoSaida{"volumeTexto", "LINHA.LIN --volume dez", 2, "--volume quer um inteiro"},
        CasoSaida{"volumeGrandeDemais", "LINHA.LIN --volume 65536", 2, "de 1 a 65535"},
        CasoSaida{"volumeNegativo", "LINHA.LIN --volume -1", 2, "--volume quer um inteiro"},
        CasoSaida{"tempoDecimal", "LINHA.LIN --volume 1 --tempo 1.5", 2, "--tempo quer"},
        CasoSaida{"opcaoRepetida", "LINHA.LIN --volume 1 --volume 2", 2, "opcao repetida"},
        CasoSaida{"opcaoDesconhecida", "LINHA.LIN --volume 1 --turno 2", 2, "desconhecida --turno"},
        CasoSaida{"doisArquivos", "LINHA.LIN CICLO.LIN --volume 1", 2, "mais de um arquivo"},
        CasoSaida{"nucleosTexto", "LINHA.LIN --volume 1 --nucleos todos", 2, "--nucleos quer"},
        CasoSaida{"limiteSemExato", "LINHA.LIN --volume 1 --limite 5", 2,
                  "--limite so vale com --exato"},
        CasoSaida{"exatoRepetido", "LINHA.LIN --volume 1 --exato --exato", 2, "opcao repetida"},
        CasoSaida{"exatoComLimite", "LINHA.LIN --volume 10 --exato --limite 3", 0, ""},
        CasoSaida{"exatoComMemoria", "LINHA.LIN --volume 10 --exato --memoria 64", 0, ""},
        CasoSaida{"memoriaZero", "LINHA.LIN --volume 10 --exato --memoria 0", 2,
                  "--memoria quer um inteiro de 1 a 65535: \"0\""},
        CasoSaida{"memoriaTexto", "LINHA.LIN --volume 10 --exato --memoria=muita", 2,
                  "--memoria quer um inteiro de 1 a 65535"},
        CasoSaida{"memoriaGrandeDemais", "LINHA.LIN --volume 10 --exato --memoria 65536", 2,
                  "--memoria quer"},
        CasoSaida{"memoriaSemExato", "LINHA.LIN --volume 10 --memoria 64", 2,
                  "--memoria so vale com --exato"},
        CasoSaida{"exatoNaoDispensaAVerificacao", "CICLO.LIN --volume 1 --exato", 1,
                  "SEM PRECEDENCIA SATISFEITA"},
        // No volume, no trial and no available time make a balancing: the option is named,
        // not the line.
        CasoSaida{"volumeZero", "LINHA.LIN --volume 0", 2,
                  "--volume quer um inteiro de 1 a 65535: \"0\""},
        CasoSaida{"tentativasZero", "LINHA.LIN --volume 10 --tentativas 0", 2,
                  "--tentativas quer um inteiro de 1 a 65535: \"0\""},
        CasoSaida{"nucleosZero", "LINHA.LIN --volume 10 --nucleos 0", 0, ""},
        // A cycle of 0.1: operation 3 takes 250 cycles.
        CasoSaida{"volumeIncompativel", "LINHA.LIN --volume 1000 --tempo 100", 3,
                  "ERRO - VOLUME DE PRODUCAO INCOMPATIVEL"},
        CasoSaida{"tempoZero", "LINHA.LIN --volume 1 --tempo 0", 2,
                  "--tempo quer um inteiro de 1 a 65535: \"0\""},
        CasoSaida{"ciclo", "CICLO.LIN --volume 1", 1,
                  "CICLO.LIN: ERRO : SEM PRECEDENCIA SATISFEITA - Oper :   1   2"},
        CasoSaida{"implicita", "IMPLICITA.LIN --volume 1", 1,
                  "ERRO : OPERACAO IMPLICITA - Oper   3:    1 implicito   2"},
        CasoSaida{"item", "TEMPO0.LIN --volume 1", 1,
                  "OPERACAO INCONSISTENTE - operacao 2, item 7 (tempo)"},
        // The verification comes first, as in the editor, before the parameters are seen.
        CasoSaida{"itemComVolumeIncompativel", "TEMPO0.LIN --volume 65535 --tempo 1", 1,
                  "OPERACAO INCONSISTENTE"},
        CasoSaida{"semOperacoes", "VAZIA.LIN --volume 1", 1, "a linha nao tem operacoes"},
        CasoSaida{"arquivoFaltando", "FALTA.LIN --volume 1", 4, "nao foi possivel ler"},
        CasoSaida{"menorQueOCabecalho", "CURTA.LIN --volume 1", 4, "menor que o cabecalho"},
        CasoSaida{"diretorio", "DIR.LIN --volume 1", 4, "DIR.LIN"}));

struct CasoConfiguracao {
    const char* nome;
    const char* arquivo; // "" for none
    std::size_t bytes;   // of the 7-byte record: fewer cut the file short
    const char* argumentos;
    long tempo;
    long tentativas;
};

class Configuracoes : public Ferramentas, public testing::WithParamInterface<CasoConfiguracao> {};

TEST_P(Configuracoes, tempoETentativasPadrao) {
    const CasoConfiguracao& c = GetParam();
    if (*c.arquivo != '\0') {
        Configuracao cfg;
        cfg.tempoDisponivel = 200;
        cfg.tentativas = 7;
        const auto b = codificarConfiguracao(cfg);
        gravar(dir_ / c.arquivo,
               std::vector<std::uint8_t>(b.begin(), b.begin() + static_cast<long>(c.bytes)));
    }
    std::string argumentos = "LINHA.LIN --volume 20 ";
    argumentos += c.argumentos;
    const Saida s = balancear(argumentos);
    ASSERT_EQ(s.codigo, 0) << s.erro;
    const ValorJson j = lerJson(s.saida);
    EXPECT_EQ(j.membro("tempoDisponivel")->inteiro(), c.tempo);
    EXPECT_EQ(j.membro("tentativas")->inteiro(), c.tentativas);
}

INSTANTIATE_TEST_SUITE_P(
    Balancear, Configuracoes,
    testing::Values(CasoConfiguracao{"semArquivo", "", 0, "", 480, 10},
                    CasoConfiguracao{"doArquivo", "KORVENTA.CNF", 7, "", 200, 7},
                    CasoConfiguracao{"nomeEmMinusculas", "korventa.cnf", 7, "", 200, 7},
                    CasoConfiguracao{"argumentoVence", "KORVENTA.CNF", 7, "--tempo 300", 300, 7},
                    CasoConfiguracao{"ambosArgumentos", "KORVENTA.CNF", 7,
                                     "--tempo 300 --tentativas 4", 300, 4},
                    CasoConfiguracao{"arquivoCurto", "KORVENTA.CNF", 5, "", 480, 10}));

TEST_F(Ferramentas, progressoVaiParaOErroSemMudarOJson) {
    const Saida sem = balancear("LINHA.LIN --volume 10 --tempo 100 --tentativas 20");
    const Saida com = balancear("LINHA.LIN --volume 10 --tempo 100 --tentativas 20 --progresso");
    ASSERT_EQ(com.codigo, 0) << com.erro;
    EXPECT_EQ(com.saida, sem.saida);
    EXPECT_THAT(com.erro, HasSubstr("tentativa 20 de 20 (100%), melhor: 3 postos"));
    EXPECT_THAT(com.erro, HasSubstr("3 postos, limite inferior 3: o menor numero possivel"));
}

// A published instance imported by the tool and balanced by the other: the stations are
// those of the program's heuristic run directly on the line read back from the file.
TEST_F(Ferramentas, instanciaImportadaBalanceadaComoOPrograma) {
    const Saida imp = importar(dados("ARC83.IN2"));
    ASSERT_EQ(imp.codigo, 0) << imp.erro;
    EXPECT_EQ(imp.saida, "ARC83.LIN: 83 operacoes, 112 precedencias\n");
    EXPECT_THAT(imp.erro, HasSubstr("precedencia 39,75 retirada: implicita por 68,75"));

    const Saida s = balancear("ARC83.LIN --volume 1 --tempo 5048 --tentativas 300");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    const ValorJson j = lerJson(s.saida);

    const std::string bytes = lerArquivo(dir_ / "ARC83.LIN");
    auto linha = std::make_unique<LinhaMontagem>();
    const ConteudoLinha c = lerImagemLinha(
        {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, linha->operacoes);
    ASSERT_TRUE(c.valido);
    linha->numOperacoes = static_cast<std::uint8_t>(c.numOperacoes);
    ParametrosBalanceamento par;
    par.volumeProducao = 1;
    par.tempoDisponivel = 5048;
    par.tentativas = 300;
    auto ex = std::make_unique<ExecucaoBalanceamento>();
    MonitorSilencioso monitor;
    ASSERT_EQ(executarBalanceamento(*linha, par, *ex, monitor), ResultadoExecucao::concluida);
    auto res = std::make_unique<ResultadoBalanceamento>();
    auto resumo = std::make_unique<ResumoPessoal>();
    TotaisPessoal totais;
    ASSERT_TRUE(calcularResultado(*linha, par, *ex, *res, *resumo, totais));

    EXPECT_EQ(j.membro("numOperacoes")->inteiro(), 83);
    EXPECT_EQ(j.membro("numeroPostos")->inteiro(), ex->numeroPostos);
    const ValorJson& seq = *j.membro("sequencia");
    ASSERT_EQ(seq.itens.size(), 83u);
    for (int k = 1; k <= 83; ++k) {
        const ParSequencia& p = ex->melhorSequencia()[static_cast<std::size_t>(k)];
        EXPECT_EQ(inteiros(seq.itens[static_cast<std::size_t>(k - 1)]),
                  (std::vector<long>{p.posto, p.operacao}))
            << "par " << k;
    }
    const ValorJson& postos = *j.membro("postos");
    ASSERT_EQ(postos.itens.size(), ex->numeroPostos);
    std::size_t posto = 0;
    for (int k = 1; k <= 83; ++k) {
        const LinhaResultado& l = res->linhas[static_cast<std::size_t>(k)];
        if (l.operadores == 0) continue;
        const ValorJson& p = postos.itens[posto++];
        EXPECT_EQ(p.membro("posto")->inteiro(), l.posto);
        EXPECT_EQ(p.membro("ociosidade")->texto, l.ociosidade.texto(3));
        EXPECT_EQ(p.membro("aproveitamento")->texto, l.aproveitamento.texto(2));
    }
    EXPECT_EQ(j.membro("tempoGargalo")->texto, res->tempoGargalo.texto(3));
    EXPECT_EQ(j.membro("conteudoTrabalho")->texto, "75707.000");
}

// Seven operations on a cycle of 10, 37 in all: one trial of the heuristic makes five
// stations, the exact search four, which the work content proves the fewest.
const std::vector<Op> linhaQuatro = {
    {1, "P", 1, 0, 7, {}},     {1, "P", 1, 0, 4, {}},  {1, "P", 1, 0, 8, {}},
    {1, "P", 1, 0, 2, {}},     {1, "P", 1, 0, 2, {2}}, {1, "P", 1, 0, 6, {1}},
    {1, "P", 1, 0, 8, {4, 6}},
};

TEST_F(Ferramentas, exatoAchaMenosPostosQueAHeuristicaEProva) {
    gravar(dir_ / "QUATRO.LIN", imagem(linhaQuatro));
    const Saida h = balancear("QUATRO.LIN --volume 1 --tempo 10 --tentativas 1");
    ASSERT_EQ(h.codigo, 0) << h.erro;
    const ValorJson jh = lerJson(h.saida);
    EXPECT_EQ(jh.membro("numeroPostos")->inteiro(), 5);
    EXPECT_EQ(jh.membro("limiteInferior")->inteiro(), 4);
    EXPECT_FALSE(jh.membro("otimo")->booleano);
    EXPECT_EQ(jh.membro("metodo")->texto, "heuristica");

    const Saida e =
        balancear("QUATRO.LIN --volume 1 --tempo 10 --tentativas 1 --exato --progresso");
    ASSERT_EQ(e.codigo, 0) << e.erro;
    EXPECT_THAT(e.erro, HasSubstr("exato: 4 postos, minimo provado"));
    EXPECT_THAT(e.erro, HasSubstr("4 postos, limite inferior 4: o menor numero possivel"));
    const ValorJson j = lerJson(e.saida);
    EXPECT_EQ(j.chaves(), jh.chaves());
    EXPECT_EQ(j.membro("numeroPostos")->inteiro(), 4);
    EXPECT_EQ(j.membro("limiteInferior")->inteiro(), 4);
    EXPECT_TRUE(j.membro("otimo")->booleano);
    EXPECT_EQ(j.membro("metodo")->texto, "exato");
    // The search started from the larger run, whose first trial is the one asked for.
    EXPECT_EQ(j.membro("tentativas")->inteiro(), 1000);

    // Every operation once, after its predecessors, each station within the cycle; the
    // stations of the JSON are those of the sequence, through the program's own result.
    const ValorJson& seq = *j.membro("sequencia");
    ASSERT_EQ(seq.itens.size(), linhaQuatro.size());
    std::vector<long> lugar(linhaQuatro.size() + 1, -1);
    std::vector<long> carga(5, 0);
    for (std::size_t k = 0; k < seq.itens.size(); ++k) {
        const std::vector<long> par = inteiros(seq.itens[k]);
        ASSERT_EQ(par.size(), 2u);
        ASSERT_GE(par[0], 1);
        ASSERT_LE(par[0], 4);
        ASSERT_EQ(lugar[static_cast<std::size_t>(par[1])], -1) << "operation twice";
        lugar[static_cast<std::size_t>(par[1])] = static_cast<long>(k);
        carga[static_cast<std::size_t>(par[0])] +=
            linhaQuatro[static_cast<std::size_t>(par[1] - 1)].tempo;
    }
    for (std::size_t op = 1; op <= linhaQuatro.size(); ++op)
        for (const std::uint8_t p : linhaQuatro[op - 1].precedencias)
            EXPECT_LT(lugar[p], lugar[op]) << "operation " << op << " before " << int{p};
    for (int s = 1; s <= 4; ++s)
        EXPECT_LE(carga[static_cast<std::size_t>(s)], 10) << "station " << s;
    const ValorJson& postos = *j.membro("postos");
    ASSERT_EQ(postos.itens.size(), 4u);
    for (int s = 1; s <= 4; ++s) {
        const ValorJson& p = postos.itens[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(p.membro("ociosidade")->texto,
                  std::to_string(10 - carga[static_cast<std::size_t>(s)]) + ".000");
    }
}

TEST_F(Ferramentas, exatoComLimiteDizQueNaoProvou) {
    // 89 operations on a cycle of 11, at least 49 stations: the heuristic is a few above,
    // the bounds a few below, and a search stopped at once proves nothing.
    ASSERT_EQ(importar(dados("LUTZ2.IN2")).codigo, 0);
    const Saida s = balancear("LUTZ2.LIN --volume 1 --tempo 11 --exato --limite 0");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    const ValorJson j = lerJson(s.saida);
    EXPECT_FALSE(j.membro("otimo")->booleano);
    EXPECT_LE(j.membro("limiteInferior")->inteiro(), 49);
    EXPECT_GT(j.membro("numeroPostos")->inteiro(), j.membro("limiteInferior")->inteiro());
    EXPECT_EQ(static_cast<long>(j.membro("sequencia")->itens.size()), 89);
}

TEST_F(Ferramentas, exatoComecaDeMilTentativasQuandoDaoMenosPostos) {
    // LUTZ2 on a cycle of 11: 1 trial gives 54 stations, 1,000 give 50. With the search
    // stopped at once, the exact mode gives the 1,000 trials' stations (or fewer), labelled as
    // its own; the run's trials stay those asked for.
    ASSERT_EQ(importar(dados("LUTZ2.IN2")).codigo, 0);
    auto rodarJson = [this](const std::string& argumentos) {
        const Saida s = balancear("LUTZ2.LIN --volume 1 --tempo 11 " + argumentos);
        EXPECT_EQ(s.codigo, 0) << s.erro;
        return lerJson(s.saida);
    };
    auto sequencia = [](const ValorJson& j) {
        std::vector<std::vector<long>> r;
        for (const ValorJson& v : j.membro("sequencia")->itens) r.push_back(inteiros(v));
        return r;
    };
    const ValorJson um = rodarJson("--tentativas 1");
    const ValorJson mil = rodarJson("--tentativas 1000");
    ASSERT_LT(mil.membro("numeroPostos")->inteiro(), um.membro("numeroPostos")->inteiro());

    const ValorJson e = rodarJson("--tentativas 1 --exato --limite 0");
    EXPECT_EQ(e.membro("metodo")->texto, "exato");
    EXPECT_EQ(e.membro("tentativas")->inteiro(), 1000);
    ASSERT_LE(e.membro("numeroPostos")->inteiro(), mil.membro("numeroPostos")->inteiro());
    if (e.membro("numeroPostos")->inteiro() == mil.membro("numeroPostos")->inteiro()) {
        EXPECT_EQ(sequencia(e), sequencia(mil));
    }
    EXPECT_EQ(e.membro("postos")->itens.size(),
              static_cast<std::size_t>(e.membro("numeroPostos")->inteiro()));

    // From 1,000 trials on, the search starts from the run's own stations.
    const ValorJson e1000 = rodarJson("--tentativas 1000 --exato --limite 0");
    if (e1000.membro("numeroPostos")->inteiro() == mil.membro("numeroPostos")->inteiro()) {
        EXPECT_EQ(e1000.membro("metodo")->texto, "heuristica");
        EXPECT_EQ(sequencia(e1000), sequencia(mil));
    }
}

struct CasoPublicado {
    const char* nome;
    const char* arquivo;
    const char* linha;
    int ciclo;
    int otimo;
};

class ExatoPublicado : public Ferramentas, public testing::WithParamInterface<CasoPublicado> {};

TEST_P(ExatoPublicado, ProvaOOtimoPublicado) {
    const CasoPublicado& c = GetParam();
    ASSERT_EQ(importar(dados(c.arquivo)).codigo, 0);
    const Saida s = balancear(std::string(c.linha) + " --volume 1 --tempo " +
                              std::to_string(c.ciclo) + " --tentativas 20 --exato");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    const ValorJson j = lerJson(s.saida);
    EXPECT_EQ(j.membro("numeroPostos")->inteiro(), c.otimo);
    EXPECT_EQ(j.membro("limiteInferior")->inteiro(), c.otimo);
    EXPECT_TRUE(j.membro("otimo")->booleano);
}

INSTANTIATE_TEST_SUITE_P(
    Balancear, ExatoPublicado,
    testing::Values(CasoPublicado{"jackson7", "JACKSON.IN2", "JACKSON.LIN", 7, 8},
                    CasoPublicado{"jackson10", "JACKSON.IN2", "JACKSON.LIN", 10, 5},
                    CasoPublicado{"gunther44", "GUNTHER.IN2", "GUNTHER.LIN", 44, 12},
                    CasoPublicado{"gunther54", "GUNTHER.IN2", "GUNTHER.LIN", 54, 9},
                    CasoPublicado{"arc83", "ARC83.IN2", "ARC83.LIN", 4454, 18},
                    CasoPublicado{"otto20", "instance_n=20_1.alb", "INSTANCE.LIN", 1000, 3}),
    [](const testing::TestParamInfo<CasoPublicado>& i) { return std::string(i.param.nome); });

// The trials on one thread or several give the same JSON.
TEST_F(Ferramentas, mesmoJsonComQualquerNumeroDeNucleos) {
    ASSERT_EQ(importar(dados("ARC83.IN2")).codigo, 0);
    const std::string base = "ARC83.LIN --volume 1 --tempo 3985 --tentativas 400";
    const Saida todos = balancear(base);
    ASSERT_EQ(todos.codigo, 0) << todos.erro;
    for (const char* n : {"1", "2", "3", "7"}) {
        const Saida s = balancear(base + " --nucleos " + n);
        EXPECT_EQ(s.saida, todos.saida) << n << " threads";
    }
}

// More threads than the machine has run on those it has: the JSON of one thread, for the
// trials and for the exact search.
TEST_F(Ferramentas, nucleosAlemDaMaquinaComoUm) {
    ASSERT_EQ(importar(dados("ARC83.IN2")).codigo, 0);
    gravar(dir_ / "QUATRO.LIN", imagem(linhaQuatro));
    for (const char* base : {"ARC83.LIN --volume 1 --tempo 3985 --tentativas 400",
                             "QUATRO.LIN --volume 1 --tempo 10 --tentativas 1 --exato"}) {
        const Saida um = balancear(std::string(base) + " --nucleos 1");
        ASSERT_EQ(um.codigo, 0) << um.erro;
        const Saida muitos = balancear(std::string(base) + " --nucleos 65535");
        EXPECT_EQ(muitos.codigo, 0) << muitos.erro;
        EXPECT_EQ(muitos.saida, um.saida) << base;
    }
}

} // namespace
} // namespace korventa

namespace korventa {
namespace {

// KORVENTA.CNF that gives 0 for the available time or the trials: the run would refuse it as
// "error in the data", which blames the line; the tool names the file and the option instead.
TEST_F(Ferramentas, configuracaoComZeroNomeiaOArquivoEAOpcao) {
    struct Caso {
        std::uint16_t tempo, tentativas;
        const char* opcao;
    };
    for (const Caso c : {Caso{0, 10, "--tempo T"}, Caso{480, 0, "--tentativas N"}}) {
        SCOPED_TRACE(c.opcao);
        Configuracao cfg;
        cfg.tempoDisponivel = c.tempo;
        cfg.tentativas = c.tentativas;
        const auto b = codificarConfiguracao(cfg);
        gravar(dir_ / "KORVENTA.CNF", std::vector<std::uint8_t>(b.begin(), b.end()));
        for (const char* volume : {"--volume 10", "--volumes 10:20"}) {
            const Saida s = balancear(std::string("LINHA.LIN ") + volume);
            EXPECT_EQ(s.codigo, 3) << s.erro;
            EXPECT_THAT(s.erro, HasSubstr("KORVENTA.CNF"));
            EXPECT_THAT(s.erro, HasSubstr(std::string("use ") + c.opcao + " (1 a 65535)"));
            EXPECT_THAT(s.erro, testing::Not(HasSubstr("ERRO NO PREENCHIMENTO")));
            EXPECT_EQ(s.saida, "");
        }
        // The option given overrides the file.
        EXPECT_EQ(balancear("LINHA.LIN --volume 10 --tempo 100 --tentativas 3").codigo, 0);
    }
}

// The usage says the range that each option accepts, as its message does.
TEST_F(Ferramentas, usoDizAsFaixasQueAsOpcoesAceitam) {
    const Saida s = balancear("--help");
    ASSERT_EQ(s.codigo, 0);
    EXPECT_THAT(s.saida, HasSubstr("N tentativas (cada um de\n     1 a 65535)"));
    EXPECT_THAT(s.saida,
                HasSubstr("--volumes balanceia cada volume de V1 a V2 (1 a 65535, V1 <= V2)"));
    EXPECT_THAT(s.saida, HasSubstr("K fios para as tentativas (0 a 65535"));
    EXPECT_THAT(s.saida, testing::Not(HasSubstr("(0 a 65535);\n     T e N")));
}

// A line's file name is UTF-8 from the file system: the JSON, the CSV and the charts give it
// alike; a byte that begins no UTF-8 sequence becomes U+FFFD in all of them.
TEST_F(Ferramentas, nomeDaLinhaEmUtf8EmTodasAsSaidas) {
    struct Caso {
        const char* arquivo;
        const char* nome;
    };
    for (const Caso c : {Caso{"MONTAGEM-\xC3\x87\xC3\x83O.LIN", "MONTAGEM-\xC3\x87\xC3\x83O"},
                         Caso{"LINHA\xFF"
                              "2.LIN",
                              "LINHA\xEF\xBF\xBD"
                              "2"}}) {
        SCOPED_TRACE(c.nome);
        fs::copy_file(dir_ / "LINHA.LIN", dir_ / c.arquivo);
        const std::string arquivo = std::string("'") + c.arquivo + "'";
        const Saida s = balancear(arquivo + " --volume 10 --tempo 100 --csv p.csv --grafico g.svg");
        ASSERT_EQ(s.codigo, 0) << s.erro;
        EXPECT_EQ(lerJson(s.saida).membro("linha")->texto, c.nome);
        // After the byte-order mark.
        EXPECT_EQ(
            lerArquivo(dir_ / "p.csv").rfind(std::string("\xEF\xBB\xBF#;linha;") + c.nome + ";", 0),
            0u);
        EXPECT_THAT(lerArquivo(dir_ / "g.svg"), testing::Not(HasSubstr("\xFF")));
        const Saida v = balancear(arquivo + " --volumes 10:11 --tempo 100");
        ASSERT_EQ(v.codigo, 0) << v.erro;
        EXPECT_EQ(lerJson(v.saida).membro("linha")->texto, c.nome);
    }
}

// Each volume of a sweep is the run at that volume alone: stations, bound, workers and the
// line's figures; on any number of threads.
TEST_F(Ferramentas, varreduraDaOQueCadaVolumeDa) {
    ASSERT_EQ(importar(dados("JACKSON.IN2")).codigo, 0);
    const Saida s =
        balancear("JACKSON.LIN --tempo 100 --tentativas 20 --volumes 5:25:5 --csv v.csv");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    const ValorJson j = lerJson(s.saida);
    EXPECT_EQ(j.membro("linha")->texto, "JACKSON");
    EXPECT_EQ(j.membro("tempoDisponivel")->inteiro(), 100);
    EXPECT_EQ(j.membro("tentativas")->inteiro(), 20);
    EXPECT_FALSE(j.membro("exato")->booleano);
    const auto& volumes = j.membro("volumes")->itens;
    ASSERT_EQ(volumes.size(), 5u);
    std::istringstream csv(lerArquivo(dir_ / "v.csv"));
    std::string linhaCsv;
    std::getline(csv, linhaCsv);
    EXPECT_EQ(linhaCsv, "#;linha;JACKSON;tempoDisponivel;100;tentativas;20;exato;nao");
    std::getline(csv, linhaCsv);
    EXPECT_EQ(linhaCsv, "volume;tempoCiclo;postos;postosHeuristica;limiteInferior;otimo;"
                        "operadores;capacidade;eficiencia;atrasoBalanceamento;indiceSuavidade;"
                        "recusa");
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        const ValorJson& v = volumes[i];
        const long volume = 5 * static_cast<long>(i + 1);
        SCOPED_TRACE("volume " + std::to_string(volume));
        EXPECT_EQ(v.membro("volume")->inteiro(), volume);
        const Saida u =
            balancear("JACKSON.LIN --tempo 100 --tentativas 20 --volume " + std::to_string(volume));
        ASSERT_EQ(u.codigo, 0) << u.erro;
        const ValorJson w = lerJson(u.saida);
        EXPECT_EQ(v.membro("postos")->inteiro(), w.membro("numeroPostos")->inteiro());
        EXPECT_EQ(v.membro("limiteInferior")->inteiro(), w.membro("limiteInferior")->inteiro());
        EXPECT_EQ(v.membro("otimo")->booleano, w.membro("otimo")->booleano);
        EXPECT_EQ(v.membro("operadores")->inteiro(), w.membro("totalDireto")->inteiro());
        EXPECT_EQ(v.membro("capacidade")->inteiro(), w.membro("capacidade")->inteiro());
        for (const char* chave :
             {"tempoCiclo", "eficiencia", "atrasoBalanceamento", "indiceSuavidade"})
            EXPECT_EQ(v.membro(chave)->texto, w.membro(chave)->texto) << chave;
        ASSERT_TRUE(std::getline(csv, linhaCsv));
        std::string esperada = std::to_string(volume) + ";";
        for (const char* chave : {"tempoCiclo", "postos", "postos", "limiteInferior"}) {
            std::string t = v.membro(chave)->texto;
            std::replace(t.begin(), t.end(), '.', ',');
            esperada += t + ";";
        }
        esperada += v.membro("otimo")->booleano ? "sim;" : "nao;";
        EXPECT_EQ(linhaCsv.rfind(esperada, 0), 0u) << linhaCsv;
    }
    for (const char* n : {"1", "3"}) {
        const Saida t = balancear(std::string("JACKSON.LIN --tempo 100 --tentativas 20 --volumes "
                                              "5:25:5 --nucleos ") +
                                  n);
        EXPECT_EQ(t.saida, s.saida) << n << " threads";
    }
}

// With --exato each volume gives the trials' stations, the proven count and its bound, as
// the run at that volume does; a volume where an operation exceeds 60 cycles is said, not
// fatal to the others.
TEST_F(Ferramentas, varreduraExataEVolumeRecusado) {
    ASSERT_EQ(importar(dados("JACKSON.IN2")).codigo, 0);
    // Jackson's longest operation takes 7: a cycle under 7/60 (volume above 857 in 100) refuses.
    const Saida s = balancear(
        "JACKSON.LIN --tempo 100 --tentativas 1 --exato --volumes 10:1000:495 --progresso");
    ASSERT_EQ(s.codigo, 0) << s.erro;
    EXPECT_THAT(s.erro, HasSubstr("volume 10: "));
    EXPECT_THAT(s.erro, HasSubstr("volume 505: "));
    EXPECT_THAT(s.erro, HasSubstr("volume 1000: ERRO - VOLUME DE PRODUCAO INCOMPATIVEL\n"));
    const ValorJson j = lerJson(s.saida);
    EXPECT_TRUE(j.membro("exato")->booleano);
    const auto& volumes = j.membro("volumes")->itens;
    ASSERT_EQ(volumes.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ValorJson& v = volumes[i];
        const std::string volume = std::to_string(v.membro("volume")->inteiro());
        SCOPED_TRACE("volume " + volume);
        const Saida h = balancear("JACKSON.LIN --tempo 100 --tentativas 1 --volume " + volume);
        const Saida e =
            balancear("JACKSON.LIN --tempo 100 --tentativas 1 --exato --volume " + volume);
        ASSERT_EQ(e.codigo, 0) << e.erro;
        const ValorJson jh = lerJson(h.saida), je = lerJson(e.saida);
        EXPECT_EQ(v.membro("postosHeuristica")->inteiro(), jh.membro("numeroPostos")->inteiro());
        EXPECT_EQ(v.membro("postos")->inteiro(), je.membro("numeroPostos")->inteiro());
        EXPECT_EQ(v.membro("limiteInferior")->inteiro(), je.membro("limiteInferior")->inteiro());
        EXPECT_TRUE(v.membro("otimo")->booleano);
    }
    EXPECT_EQ(volumes[2].membro("volume")->inteiro(), 1000);
    EXPECT_EQ(volumes[2].membro("recusa")->texto, "ERRO - VOLUME DE PRODUCAO INCOMPATIVEL");
    EXPECT_EQ(volumes[2].membro("postos"), nullptr);
}

} // namespace
} // namespace korventa
