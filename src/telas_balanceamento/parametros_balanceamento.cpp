#include "telas_balanceamento/parametros_balanceamento.hpp"

#include "balanceamento/heuristica.hpp"
#include "estado/sistema.hpp"
#include "linha/arquivo_linha.hpp"
#include "nucleo/mensagens.hpp"
#include "plataforma/plataforma.hpp"
#include "telas/biblioteca_telas.hpp"
#include "telas/campos.hpp"
#include "telas/editor_campos.hpp"
#include "telas/teclado.hpp"
#include "telas_balanceamento/balanceamento_sistema.hpp"
#include "telas_balanceamento/menu_resultados.hpp"

#include <string>

namespace korventa {

namespace {

constexpr int telaParametros = 6;
constexpr int campoVolume = 6;
constexpr int campoMensagem = 9;
constexpr int campoAndamento = 10;

// A run that lasts longer than this shows its progress, refreshed at most this often.
constexpr std::uint64_t atrasoAndamento = 500;
constexpr std::uint64_t intervaloAndamento = 250;

void mostrarPor(Sistema& s, std::string_view texto, std::uint32_t ms) {
    exibirMensagemPor(s, campoMensagem, texto, ms);
}

// The screen's side of a run: message 7 while it lasts, the progress of a long run in
// field 10 (a few times a second, by the platform clock), and F10 between trials.
class MonitorTela final : public MonitorBalanceamento {
public:
    explicit MonitorTela(Sistema& s) : s_(s) {}

    void iniciada(std::uint16_t) override {
        exibirMensagem(s_, campoMensagem, mensagem(7));
        inicio_ = s_.plataforma.relogio();
    }

    void tentativaConcluida(const ProgressoBalanceamento& p) override {
        const std::uint64_t agora = s_.plataforma.relogio();
        if (agora - inicio_ < atrasoAndamento) return;
        if (mostrado_ && agora - ultimo_ < intervaloAndamento) return;
        ultimo_ = agora;
        mostrado_ = true;
        const int emCurso = p.tentativa < p.tentativas ? p.tentativa + 1 : p.tentativa;
        std::string t = "TENTATIVA " + std::to_string(emCurso) + " DE " +
                        std::to_string(p.tentativas) +
                        "     MENOR NUMERO DE POSTOS : " + std::to_string(p.melhorPostos);
        escreverCampo(s_, campoAndamento, t);
    }

    bool parar() override { return teclaF10(s_); }

    void terminar() {
        if (mostrado_) limparCampo(s_, campoAndamento);
    }

private:
    Sistema& s_;
    std::uint64_t inicio_ = 0;
    std::uint64_t ultimo_ = 0;
    bool mostrado_ = false;
};

void pintarParametros(Sistema& s) {
    const ParametrosBalanceamento& p = s.parametros;
    mostrarTela(s, telaParametros);
    escreverCampo(s, 1, s.linha.nomeLinha.vista());
    escreverCampo(s, 2, p.dia);
    escreverCampo(s, 3, p.mes);
    escreverCampo(s, 4, p.ano);
    escreverCampo(s, 5, p.texto.vista());
    escreverCampo(s, 7, p.tempoDisponivel);
    escreverCampo(s, 8, p.tentativas);
}

// One run and what follows it: the result and the results menu, or the message of the
// failure for 3000 ms. The trials take every core and give up once they cannot be kept;
// the screen hears of them in order all the same, and F10 stops the run at once.
void executar(Sistema& s) {
    MonitorTela monitor(s);
    OpcoesExecucao opcoes;
    opcoes.nucleos = 0;
    opcoes.cortar = true;
    const ResultadoExecucao r = executarBalanceamento(s, monitor, opcoes);
    monitor.terminar();
    if (r == ResultadoExecucao::concluida) {
        limparCampo(s, campoMensagem);
        calcularResultado(s);
        menuResultados(s);
        s.resultadoDisponivel = true;
    } else {
        mostrarPor(s, textoFalha(r, s.execucao), 3000);
        s.resultadoDisponivel = false;
    }
}

} // namespace

int validarParametros(Sistema& s) {
    ParametrosBalanceamento& p = s.parametros;
    lerCampo(s, 2, p.dia, false);
    if (!diaValido(p.dia)) return 2;
    lerCampo(s, 3, p.mes, false);
    if (!mesValido(p.mes)) return 3;
    lerCampo(s, 4, p.ano, false);
    if (!anoValido(p.ano)) return 4;
    lerCampo(s, 5, p.texto, false);
    if (lerCampo(s, campoVolume, p.volumeProducao, false) != leituraEfetuada) return campoVolume;
    if (lerCampo(s, 7, p.tempoDisponivel, false) == leituraNaoAceitavel) return 7;
    if (lerCampo(s, 8, p.tentativas, false) == leituraNaoAceitavel) return 8;
    return 0;
}

void balancear(Sistema& s) {
    ParametrosBalanceamento& p = s.parametros;
    p.dia = s.dataAtual.dia;
    p.mes = s.dataAtual.mes;
    p.ano = s.dataAtual.ano;
    p.texto = TextoCurto<25>(" ");
    p.tempoDisponivel = s.configuracao.tempoDisponivel;
    p.tentativas = s.configuracao.tentativas;
    if (!s.linhaDisponivel && abrirLinha(s) != linhaLida) return;

    const ConjuntoTeclas saida = conjunto({tecla::enter, tecla::esc});
    int campo = 5;
    int t = 0;
    do {
        pintarParametros(s);
        for (;;) {
            t = editarCampos(s, campo, saida);
            campo = validarParametros(s);
            if (campo == 0 || t == tecla::esc) break;
            if (t == tecla::enter) mostrarPor(s, mensagem(6), 1500);
        }
        if (t == tecla::enter) {
            campo = campoVolume;
            executar(s);
        }
    } while (t != tecla::esc);
    s.linhaDisponivel = false;
}

} // namespace korventa
