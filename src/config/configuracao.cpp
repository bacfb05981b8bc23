#include "config/configuracao.hpp"

#include "estado/sistema.hpp"
#include "nucleo/bytes.hpp"
#include "nucleo/fim.hpp"
#include "plataforma/plataforma.hpp"

namespace korventa {

using plataforma::Arquivo;
using plataforma::ModoArquivo;

std::array<std::uint8_t, tamanhoConfiguracao> codificarConfiguracao(const Configuracao& c) {
    std::array<std::uint8_t, tamanhoConfiguracao> b{};
    b[0] = c.imprimirOperacoes ? 1 : 0;
    b[1] = c.imprimirResumoPessoal ? 1 : 0;
    b[2] = c.imprimirTotaisPessoal ? 1 : 0;
    gravarU16(&b[3], c.tentativas);
    gravarU16(&b[5], c.tempoDisponivel);
    return b;
}

Configuracao decodificarConfiguracao(const std::array<std::uint8_t, tamanhoConfiguracao>& b) {
    Configuracao c;
    c.imprimirOperacoes = b[0] != 0;
    c.imprimirResumoPessoal = b[1] != 0;
    c.imprimirTotaisPessoal = b[2] != 0;
    c.tentativas = lerU16(&b[3]);
    c.tempoDisponivel = lerU16(&b[5]);
    return c;
}

void carregarConfiguracao(Sistema& s) {
    auto& p = s.plataforma;
    s.configuracao = Configuracao{};
    s.configuracaoEncontrada = false;
    const plataforma::LeituraArquivo l =
        p.lerArquivoInteiro(nomeArquivoConfiguracao, tamanhoConfiguracao);
    if (!l.aberto()) return;
    if (l.erroLeitura != 0) erroExecucao(l.erroLeitura);
    // A file cut short holds no configuration: the defaults stand and the start-up notice
    // tells the user, as for a missing file.
    if (l.bytes.size() < tamanhoConfiguracao) return;
    std::array<std::uint8_t, tamanhoConfiguracao> b{};
    std::copy_n(l.bytes.begin(), b.size(), b.begin());
    s.configuracao = decodificarConfiguracao(b);
    s.configuracaoEncontrada = true;
}

ResultadoGravacao gravarConfiguracao(Sistema& s) {
    const auto b = codificarConfiguracao(s.configuracao);
    // A failing write or close is reported like a failing create: the old file stays as it
    // was and the settings stay in memory.
    if (s.plataforma.gravarArquivoInteiro(nomeArquivoConfiguracao, b) != 0) {
        return ResultadoGravacao::naoGravado;
    }
    s.configuracaoEncontrada = true;
    return ResultadoGravacao::gravado;
}

} // namespace korventa
