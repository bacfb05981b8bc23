/*
 * Runs the menu shown after a balancing: it resets the personnel state, then redraws the menu and
 * opens the chosen view or editor until the user leaves, and finally refreshes the personnel
 * totals. The three edited flags in Sistema link the steps: they are cleared on entry, checked
 * before option 5 opens and read again by avisoNaoEditado on the way out.
 */
#include "telas_balanceamento/menu_resultados.hpp"

#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/menus.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/balanceamento_sistema.hpp"
#include "telas_balanceamento/editor_pessoal.hpp"
#include "telas_balanceamento/vistas_resultado.hpp"

namespace korventa {

namespace {

constexpr int telaMenuResultados = 7;
constexpr int campoMensagem = 8;
constexpr int mensagemNaoEditado = 9;
constexpr int mensagemSemNP = 10;

template <std::size_t N> void esvaziar(TabelaPessoal<N>& t) {
    for (bool& u : t.usada) u = false;
}

} // namespace

// An empty string lets the menu close without a question. With only editadoIndireto set, the text
// is message 9 followed by " - NP - PESSOAL DE FALTAS".
std::string avisoNaoEditado(const Sistema& s) {
    if (!s.configuracao.imprimirResumoPessoal) return {};
    if (s.editadoNP && s.editadoIndireto && s.editadoFaltas) return {};
    std::string texto(mensagem(mensagemNaoEditado));
    if (!s.editadoNP) texto += " - NP";
    if (!s.editadoIndireto) texto += " - PESSOAL INDIRETO";
    if (!s.editadoFaltas) texto += " - PESSOAL DE FALTAS";
    return texto;
}

void menuResultados(Sistema& s) {
    // Each result starts with nothing edited and empty tables; the rows keep their codes
    // and quantities.
    s.editadoNP = false;
    s.editadoIndireto = false;
    s.editadoFaltas = false;
    esvaziar(s.tabelaIndireto);
    esvaziar(s.tabelaFaltas);
    esvaziar(s.tabelaNP);

    int opcao = 1;
    for (;;) {
        mostrarTela(s, telaMenuResultados);
        const int escolha = escolherOpcao(s, opcao, tecla::enter, tecla::esc);
        if (escolha < 0) {
            const std::string aviso = avisoNaoEditado(s);
            if (aviso.empty()) break;
            exibirMensagem(s, campoMensagem, aviso);
            // ESC a second time leaves despite the warning; any other key goes back to the menu
            // with option 1.
            const int k = lerTecla(s);
            limparCampo(s, campoMensagem);
            if (k == tecla::esc) break;
            opcao = 1;
            continue;
        }
        opcao = escolha;
        switch (escolha) {
        case 1: mostrarResumoBalanceamento(s); break;
        case 2: mostrarOperacoes(s); break;
        case 3: mostrarResumoPessoal(s); break;
        case 4: editarPessoalIndireto(s); break;
        case 5:
            if (s.editadoNP) {
                editarPessoalFaltas(s);
            } else {
                exibirMensagemPor(s, campoMensagem, mensagem(mensagemSemNP), 3000);
            }
            break;
        case 6: mostrarTotaisPessoal(s); break;
        case 7: mostrarPostos(s); break;
        default: break;
        }
    }
    // A break inside the switch ends only its case, so the loop is left through the ESC branch
    // alone and the totals are refreshed on both of its exits.
    atualizarTotaisPessoal(s);
}

} // namespace korventa
