#include "balancear/parametros.hpp"

#include "config/configuracao.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace korventa::balancear {

bool valorDaOpcao(const std::vector<std::string>& a, std::size_t& i, std::string& opcao,
                  std::string& valor) {
    const std::size_t igual = opcao.find('=');
    if (igual != std::string::npos) {
        valor = opcao.substr(igual + 1);
        opcao.resize(igual);
        return true;
    }
    if (i + 1 >= a.size()) return false;
    valor = a[++i];
    return true;
}

bool lerNumero16(const std::string& s, std::uint16_t& v) {
    if (s.empty() || s.size() > 5) return false;
    unsigned valor = 0;
    const char* fim = s.data() + s.size();
    const auto r = std::from_chars(s.data(), fim, valor);
    if (r.ec != std::errc() || r.ptr != fim || valor > 65535) return false;
    v = static_cast<std::uint16_t>(valor);
    return true;
}

Configuracao lerConfiguracaoFerramenta(plataforma::Plataforma& p) {
    const plataforma::LeituraArquivo l =
        p.lerArquivoInteiro(nomeArquivoConfiguracao, tamanhoConfiguracao);
    if (!l.aberto() || l.erroLeitura != 0 || l.bytes.size() < tamanhoConfiguracao) {
        return Configuracao{};
    }
    std::array<std::uint8_t, tamanhoConfiguracao> b{};
    std::copy_n(l.bytes.begin(), b.size(), b.begin());
    return decodificarConfiguracao(b);
}

std::string nomeDaLinha(const std::string& arquivo) {
    const std::size_t barra = arquivo.rfind('/');
    std::string nome = barra == std::string::npos ? arquivo : arquivo.substr(barra + 1);
    const std::size_t ponto = nome.rfind('.');
    if (ponto != std::string::npos && ponto > 0) nome.resize(ponto);
    return nome;
}

ParametrosBalanceamento parametrosFerramenta(plataforma::Plataforma& p, std::uint16_t volume,
                                             std::optional<std::uint16_t> tempo,
                                             std::optional<std::uint16_t> tentativas) {
    const Configuracao cfg = lerConfiguracaoFerramenta(p);
    ParametrosBalanceamento par;
    par.volumeProducao = volume;
    par.tempoDisponivel = tempo.value_or(cfg.tempoDisponivel);
    par.tentativas = tentativas.value_or(cfg.tentativas);
    return par;
}

} // namespace korventa::balancear
