// The program: initialisation and loading in their fixed order, the start-up picture, the
// main menu and leaving.
#include "app/programa.hpp"

#include "cargos/arquivo_cargos.hpp"
#include "cargos/editor_cargos.hpp"
#include "config/configuracao.hpp"
#include "estado/sistema.hpp"
#include "linha/editor_linha.hpp"
#include "nucleo/fim.hpp"
#include "nucleo/mensagens.hpp"
#include "plataforma/plataforma.hpp"
#include "relatorio/biblioteca_relatorios.hpp"
#include "relatorio/menu_impressao.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/janelas.hpp"
#include "telas/menus.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/parametros_balanceamento.hpp"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace korventa {

namespace {

constexpr int telaMenu = 1;
constexpr int campoMensagemMenu = 7;
constexpr int opcaoSair = 6;

// The fixed windows: each shows the screen of its own number at its corner and keeps the
// area beneath while open.
struct JanelaFixa {
    std::uint8_t numero, topo, esquerda;
};
constexpr std::array<JanelaFixa, 5> janelasFixas{{
    {17, 12, 39}, // name of a line file
    {18, 13, 14}, // choice among line files
    {19, 5, 66},  // precedences of one operation
    {20, 10, 1},  // staffing editors
    {21, 13, 42}, // staffing editors
}};

// identif.des: 126 records of 128 bytes; the picture's width and height minus one, then
// the rows.
constexpr std::size_t tamanhoImagem = 126 * 128;
constexpr std::size_t inicioPixels = 4;

// Shows the start-up picture until a key is pressed. A missing or short file ends the
// program with its input/output error; no graphics mode ends it with exit code 1.
void mostrarAbertura(Sistema& s) {
    auto& p = s.plataforma;
    const plataforma::LeituraArquivo l = p.lerArquivoInteiro("identif.des", tamanhoImagem);
    if (!l.aberto()) erroExecucao(l.erroAbertura);
    if (l.erroLeitura != 0) erroExecucao(l.erroLeitura);
    if (l.bytes.size() < tamanhoImagem) erroExecucao(plataforma::erro::leitura);
    const std::vector<std::uint8_t>& bloco = l.bytes;

    plataforma::Imagem imagem;
    imagem.pixels = std::span<const std::uint8_t>(bloco).subspan(
        inicioPixels, plataforma::Imagem::altura * plataforma::Imagem::bytesLinha);
    if (!p.mostrarImagem(imagem)) terminarPrograma(1);
    lerTecla(s);
    p.modoTexto();
}

// A main menu without options leaves nothing to choose, not even the way out: start-up
// says so and ends with the code of a program that could not start (as for a missing
// graphics mode).
constexpr int codigoSemInicio = 1;

[[noreturn]] void menuSemOpcoes(Sistema& s) {
    auto& p = s.plataforma;
    const std::string_view aviso = "TELAS.LKD : O MENU PRINCIPAL (TELA 1) NAO TEM OPCOES";
    const std::string_view sair = "Qualquer tecla para sair";
    p.consoleJanela(1, 1, plataforma::colunasTela, plataforma::linhasTela);
    p.consoleCorTexto(15);
    p.consoleCorFundo(0);
    p.consoleLimpar();
    p.consoleIrPara(1 + (plataforma::colunasTela - static_cast<int>(aviso.size())) / 2, 11);
    p.consoleEscrever(aviso);
    p.consoleIrPara(1 + (plataforma::colunasTela - static_cast<int>(sair.size())) / 2, 13);
    p.consoleEscrever(sair);
    aguardarTeclaPressionada(s);
    terminarPrograma(codigoSemInicio);
}

void avisar(Sistema& s, int n) {
    exibirMensagemPor(s, campoMensagemMenu, mensagem(n), 1500);
}

void executarOpcao(Sistema& s, int opcao) {
    switch (opcao) {
    case 1: editarConfiguracao(s); break;
    case 2: editarLinha(s); break;
    case 3: editarCargos(s); break;
    case 4: balancear(s); break;
    case 5: imprimirRelatorios(s); break;
    default: break;
    }
}

} // namespace

void executarPrograma(plataforma::Plataforma& p) {
    // Initialisation: flags, the job-position slots and the result rows, the colour table,
    // the window table and the editor settings all start in Sistema's constructor.
    auto sistema = std::make_unique<Sistema>(p);
    Sistema& s = *sistema;
    limparCargos(s);

    obterDataAtual(s);
    carregarConfiguracao(s);
    carregarCargos(s);
    carregarTelas(s, "TELAS.LKD");
    carregarBibliotecaRelatorios(s, nomeArquivoRelatorios);
    for (const JanelaFixa& j : janelasFixas) DEFINIR(s, j.numero, j.topo, j.esquerda, true);

    mostrarAbertura(s);

    mostrarTela(s, telaMenu);
    if (contarOpcoes(s) == 0) menuSemOpcoes(s);
    if (!s.configuracaoEncontrada) avisar(s, 1);
    if (!s.cargosDisponiveis) avisar(s, 18);
    if (s.listaCargos.excedentes)
        exibirMensagemPor(s, campoMensagemMenu, avisoCargosExcedentes, 3000);

    int opcaoMenu = 1;
    do {
        opcaoMenu = escolherOpcao(s, opcaoMenu, tecla::enter, tecla::esc);
        if (opcaoMenu == -1) {
            opcaoMenu = 1; // ESC never leaves the program
        } else {
            executarOpcao(s, opcaoMenu);
        }
        mostrarTela(s, telaMenu);
    } while (opcaoMenu != opcaoSair);

    liberarTelas(s);
    p.consoleJanela(1, 1, plataforma::colunasTela, plataforma::linhasTela);
    p.consoleCorTexto(0x07);
    p.consoleCorFundo(0);
    p.consoleLimpar();
    terminarPrograma(0);
}

} // namespace korventa
