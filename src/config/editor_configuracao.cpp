// The settings screen (screen 2): three yes/no switches and the two balancing defaults.
#include "config/configuracao.hpp"

#include "estado/sistema.hpp"
#include "nucleo/mensagens.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/teclado.hpp"

#include <array>

namespace korventa {

namespace {

constexpr int telaConfiguracao = 2;
constexpr int campoTentativas = 4;
constexpr int campoTempoDisponivel = 5;
constexpr int campoMensagem = 6;
constexpr int legenda = 23;

const char* simNao(bool b) {
    return b ? "SIM" : "NAO";
}

} // namespace

void editarConfiguracao(Sistema& s) {
    Configuracao& c = s.configuracao;
    mostrarTela(s, telaConfiguracao);
    mostrarMensagemCampo(s, campoMensagem, legenda);
    escreverCampo(s, 1, simNao(c.imprimirOperacoes));
    escreverCampo(s, 2, simNao(c.imprimirResumoPessoal));
    escreverCampo(s, 3, simNao(c.imprimirTotaisPessoal));
    escreverCampo(s, campoTentativas, c.tentativas);
    escreverCampo(s, campoTempoDisponivel, c.tempoDisponivel);

    // The switches of fields 1 to 3; the loop flips its own copy.
    std::array<bool, campoMensagem> chaves{c.imprimirOperacoes, c.imprimirResumoPessoal,
                                           c.imprimirTotaisPessoal};
    const ConjuntoTeclas saida = conjunto({tecla::esc, tecla::f1});
    for (;;) {
        const int t = editarCamposSimNao(s, 1, saida, chaves, tecla::enter);
        // Whatever ended the loop, the settings in memory follow the screen.
        c.imprimirOperacoes = chaves[0];
        c.imprimirResumoPessoal = chaves[1];
        c.imprimirTotaisPessoal = chaves[2];
        // A number the field's 16 bits cannot hold, or no number at all, leaves the value as
        // it was; the screen shows again what is held, so that it never shows one value
        // while another is saved.
        lerCampo(s, campoTentativas, c.tentativas, true);
        lerCampo(s, campoTempoDisponivel, c.tempoDisponivel, true);
        escreverCampo(s, campoTentativas, c.tentativas);
        escreverCampo(s, campoTempoDisponivel, c.tempoDisponivel);
        if (t != tecla::f1) return;

        exibirMensagem(s, campoMensagem, mensagem(27));
        exibirMensagem(s, campoMensagem, mensagem(mensagemGravacao(gravarConfiguracao(s))));
        s.plataforma.esperar(1500);
        mostrarMensagemCampo(s, campoMensagem, legenda);
    }
}

} // namespace korventa
