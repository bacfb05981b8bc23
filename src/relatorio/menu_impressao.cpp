#include "relatorio/menu_impressao.hpp"

#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "relatorio/trabalhos_impressao.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/menus.hpp"
#include "telas/teclado.hpp"

#include <memory>

namespace korventa {

namespace {

constexpr int telaImpressao = 16;
constexpr int opcaoLinha = 1;
constexpr int opcaoCargos = 2;
constexpr int opcaoBalanceamento = 3;
constexpr std::uint32_t esperaMensagem = 1500;

void avisar(Sistema& s, int n) {
    exibirMensagemPor(s, campoMensagemImpressao, mensagem(n), esperaMensagem);
}

void executarOpcao(Sistema& s, TrabalhoImpressao& t, int opcao) {
    switch (opcao) {
    case opcaoLinha:
        if (s.linhaDisponivel) {
            relatorioLinha(s, t, true);
        } else {
            avisar(s, 14);
        }
        break;
    case opcaoCargos:
        if (s.cargosDisponiveis) {
            relatorioCargos(s, t);
        } else {
            avisar(s, 37);
        }
        break;
    case opcaoBalanceamento:
        if (s.resultadoDisponivel) {
            relatorioBalanceamento(s, t);
        } else {
            avisar(s, 11);
        }
        break;
    default: break;
    }
}

} // namespace

void imprimirRelatorios(Sistema& s) {
    mostrarTela(s, telaImpressao);
    // The personnel list lives as long as the menu is open.
    auto trabalho = std::make_unique<TrabalhoImpressao>();
    int opcao = s.resultadoDisponivel ? opcaoBalanceamento : opcaoLinha;
    for (;;) {
        opcao = escolherOpcao(s, opcao, tecla::enter, tecla::esc);
        if (opcao == -1) break;
        trabalho->estado = impressaoEmOrdem;
        executarOpcao(s, *trabalho, opcao);
        switch (trabalho->estado) {
        case impressaoComErro: avisar(s, 39); break;
        case impressoraIndisponivel: avisar(s, 13); break;
        case impressaoAbortada: avisar(s, 12); break;
        default: break;
        }
    }
}

} // namespace korventa
